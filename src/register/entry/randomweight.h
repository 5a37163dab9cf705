#pragma once
// Random-weight barcodes: the price-carrying codes a scale prints for a
// weighed package. Such a code holds the item's five-digit stock code and
// the price of the whole package, laid out as the station's setting
// [POS] "RandomWeightType" says. Plain functions over the code's text.
#include <QString>
#include <optional>

// What a random-weight barcode carries.
struct RandomWeightCode {
    QString itemCode;   // positions 2-6, the item's stock code
    QString amountText; // the package price as its digits give it ("04.99")
    double amount = 0;  // the same as a number
};

// The code read as a random-weight barcode: only when `accepted` (the
// location scans them), the trimmed code is 12 or 13 characters long and
// starts with "2". A 12-character code takes its price from positions 8-11
// when `layout` contains "UPC-12 With 4", else from 7-11; a 13-character code
// from 8-12 when `layout` contains "EAN-13 With 5", else from 7-12; the last
// two digits are the cents.
std::optional<RandomWeightCode> decodeRandomWeight(const QString &code, const QString &layout,
                                                   bool accepted);
