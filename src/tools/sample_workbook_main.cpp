// Writes the sample base-data workbook at build time: sample_workbook_writer FILE.xlsx
#include <QCoreApplication>
#include <QTextStream>

#include "tools/sample_workbook.h"

// Expects exactly one argument, the output path, and exits with 2 on any other count, 1 when the
// workbook cannot be written and 0 on success, so a build can stop on failure.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: sample_workbook_writer FILE.xlsx" << Qt::endl;
        return 2;
    }
    QString error;
    if (!tools::write_sample_workbook(args.at(1), &error)) {
        err << error << Qt::endl;
        return 1;
    }
    return 0;
}
