#pragma once

// Reads the built catalogue in detail (columns with type, default and null rule; indexes with
// their columns) so that tests can compare it with the declarations.

#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class connection;
}

namespace schema_test {

struct column_info {
    QString name;
    QString type;  // normalised: upper case, no blanks, NUMERIC(p) as NUMERIC(p,0)
    bool not_null = false;
    QString value;  // default, normalised (casts stripped); empty for none
    QString collation;  // PostgreSQL: the collation of a text column ("C"), empty for the server's
};

struct catalogue {
    QMap<QString, std::vector<column_info>> tables;  // base tables only, lower case
    QMap<QString, QStringList> indexes;              // index name → "table:col1,col2"
};

catalogue read_catalogue(db::connection& c);

// Normalises a type or default written by the builder the way the reader normalises the
// catalogue's.
QString normal_type(const QString& t);
QString normal_default(const QString& d);

}  // namespace schema_test
