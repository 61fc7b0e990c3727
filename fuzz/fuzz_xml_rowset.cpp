// The XML row-set files that peers exchange.
#include "fuzz_support.h"
#include "platform/io/xml_rowset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensure_app();
    QString error;
    std::vector<io::xml_column> columns;
    (void)io::read_xml_rowset(fuzz::write_file(QStringLiteral("rows.xml"), data, size), &error, &columns);
    return 0;
}
