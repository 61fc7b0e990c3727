// The collector's package-code reader, over any typed text: it never fails, the reference and the
// batch it takes are pieces of the code, and a code of no known kind leaves no item behind.
#include <cstdlib>

#include "fuzz_support.h"
#include "stock/barcode/package_collector.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString code = fuzz::text(data, size);
    const QString trimmed = code.trimmed();
    stock::barcode::package_row row;
    row.part = QStringLiteral("x");
    row.part_name = QStringLiteral("y");
    stock::barcode::read_package_code(row, code);
    if (!trimmed.contains(row.refrence) || !trimmed.contains(row.lot_number)) std::abort();
    const bool known = trimmed.startsWith(QStringLiteral("01")) || trimmed.startsWith(QStringLiteral("+M169")) ||
                       trimmed.startsWith(QStringLiteral("+$$801"));
    if (!known && (!row.part.isEmpty() || !row.part_name.isEmpty())) std::abort();
    return 0;
}
