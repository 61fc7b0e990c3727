#pragma once

#include <QByteArray>
#include <optional>

#include "masterdata/master_context.h"

// Pictures of a master record in the shared `pictures` table: rows of one kind (`no_sanad`,
// 40 for items) and record code (`number`), numbered by `radif` from 1 without gaps. Every
// change is one transaction, so a failure never leaves a gap or a half-stored picture, and needs
// the record's right to change it (`right`; the items' MENU_STOCK_UPDATEABLE).
namespace masterdata {

class record_pictures_store {
public:
    record_pictures_store(master_context ctx, int kind, QString right = QStringLiteral("MENU_STOCK_UPDATEABLE"))
        : ctx_(std::move(ctx)), kind_(kind), right_(std::move(right)) {}

    // The picture numbered `radif`; nullopt when there is no such row or its picture is empty.
    std::optional<QByteArray> picture(const QString& code, int radif);
    // Whether the record has a row numbered `radif`, empty picture or not.
    bool has_row(const QString& code, int radif);
    // The largest number of the record's pictures (0 when it has none).
    int last_radif(const QString& code);
    int count(const QString& code);

    // Stores a new picture after the last one; returns its number.
    int add(const QString& code, const QByteArray& image);
    // Stores `image` in place of picture `radif` (a number without a row gets a new row).
    void replace(const QString& code, int radif, const QByteArray& image);
    // Deletes picture `radif` and moves every later picture down by one.
    void remove(const QString& code, int radif);

private:
    db::connection& c() { return *ctx_.conn; }
    master_context ctx_;
    int kind_;
    QString right_;
};

}  // namespace masterdata
