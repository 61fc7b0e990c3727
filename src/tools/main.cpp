#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "tools/tool_commands.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The same names as the program's, so that the default program folder is the same one.
    QCoreApplication::setApplicationName(QStringLiteral("zavlin"));
    QCoreApplication::setOrganizationName(QStringLiteral("zavlin"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return tools::run_tool(QCoreApplication::arguments().mid(1), out, err);
}
