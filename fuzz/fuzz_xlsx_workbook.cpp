// Workbooks of base data given to the program's loader.
#include "fuzz_support.h"
#include "platform/io/xlsx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensure_app();
    QString error;
    (void)io::read_xlsx_bytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &error);
    return 0;
}
