#pragma once
// Program-wide replaceable services: the message boxes, the modal-dialog
// runner, the clock, printers, launchers, file and folder choosers and every
// other service that a test puts a scripted stand-in for. They all take one
// form:
//
//   - the service is an interface class T;
//   - code reads the current one with service<T>();
//   - installService<T>(&instance) puts one in and returns the one it
//     replaced (null puts the default back; the caller keeps ownership);
//   - ScopedService<T> installs one for the life of a scope, as tests do;
//   - each service defines its default once, in its own source file, as
//     `template <> T &defaultService<T>()`.
//
// An interface that also serves as another (the program clock also drives
// the table engine's lock waits) says so with `using AlsoServes = Base;`,
// and installing it installs it as that one too.
//
// Plain C++ so that every layer, the table engine included, can use it.
#include <type_traits>

template <class T> T &defaultService();

namespace service_detail
{
template <class T> inline T *installed = nullptr;

template <class T, class = void> struct AlsoServes {
    static void install(T *) {}
};
template <class T> struct AlsoServes<T, std::void_t<typename T::AlsoServes>> {
    static void install(T *instance)
    {
        using Base = typename T::AlsoServes;
        static_assert(std::is_base_of_v<Base, T>);
        installed<Base> = instance;
    }
};
} // namespace service_detail

// The installed service, or the default when none is.
template <class T> T &service()
{
    T *instance = service_detail::installed<T>;
    return instance ? *instance : defaultService<T>();
}

// Installs `instance` (null: the default again) and returns the instance it
// replaced (null when the default was in use).
template <class T> T *installService(T *instance)
{
    T *previous = service_detail::installed<T>;
    service_detail::installed<T> = instance;
    service_detail::AlsoServes<T>::install(instance);
    return previous;
}

// Installs a service for the life of the object and then puts back the one
// that was installed before.
template <class T> class ScopedService
{
  public:
    explicit ScopedService(T &instance) : previous_(installService<T>(&instance)) {}
    ~ScopedService() { installService<T>(previous_); }
    ScopedService(const ScopedService &) = delete;
    ScopedService &operator=(const ScopedService &) = delete;

  private:
    T *previous_;
};
