// The header of a backup file, read before a restore.
#include <exception>

#include "fuzz_support.h"
#include "schema/admin/backup_stripes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensure_app();
    try {
        (void)schema::admin::read_stripe_header(fuzz::write_file(QStringLiteral("backup.bak"), data, size));
    } catch (const std::exception&) {
    }
    return 0;
}
