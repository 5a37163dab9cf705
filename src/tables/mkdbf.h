#pragma once
// Creation of an empty table from one of the store's layouts.
#include <QString>

// Creates the table file `file` (path with extension; a bare name lands in
// the current folder) with the fields of the layout `layout`, and the .FPT
// memo file beside it when the layout has memo fields. No index is made. An
// existing file of that name is replaced, not tested for. The layout name is
// compared exactly; an unknown name gives no fields, so nothing is created.
// A failure is shown as "FILE CREATE ERROR"; callers learn the outcome by
// testing for the file or opening it.
void MKDBF(const QString &layout, const QString &file);
