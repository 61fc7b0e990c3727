// SERVER.txt and the installation's settings file beside it.
#include "fuzz_support.h"
#include "platform/db/db_settings.h"
#include "session/server_config.h"

// Feeds one input to two readers by writing it into the run's shared folder as SERVER.txt, then as
// database.ini, each before its reader is called.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensure_app();
    const QString folder = fuzz::folder().path();
    fuzz::write_file(QStringLiteral("SERVER.txt"), data, size);
    if (auto config = session::read_server_file(folder)) {
        (void)config->timeout_seconds();
        for (const QString& server : config->servers) (void)session::is_embedded_server(server);
    }
    // Splits the raw input directly, so the line splitter runs even when read_server_file returns
    // no config.
    for (const QString& line : fuzz::text(data, size).split(QLatin1Char('\n'))) (void)session::split_list_line(line);
    fuzz::write_file(QStringLiteral("database.ini"), data, size);
    (void)db::load_db_settings(folder);
    return 0;
}
