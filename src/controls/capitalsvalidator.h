#pragma once
// A validator that turns letters into capitals as they are typed (and when
// the text is set), for fields whose codes and passwords count in capitals.
#include <QValidator>

class CapitalsValidator : public QValidator
{
  public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};
