#pragma once

// The scanned pictures of a warehouse receipt or issue (`pictures` of kind 8 or 9) as the
// picture tab of the review screens pages through them: the first picture when the tab is
// chosen for a document whose pictures were not read yet, then the next and previous picture
// by number. Reads only; values are bound.

#include <QByteArray>
#include <optional>

#include "documents/stock_slip_writer.h"

namespace db {
class connection;
}

namespace stock {

class warehouse_picture_pager {
public:
    // What the picture control is to do: show `bytes` (clear it when they are empty), or nothing.
    using step = std::optional<QByteArray>;

    // The tab was chosen while document `serial` is shown: its first picture (or an empty
    // control) when its pictures were not the last read; otherwise nothing changes.
    step open(db::connection& c, int company, documents::slip_kind kind, qint64 serial);
    // The next picture, else the one of the highest number; nothing when there is none or it is
    // empty. Read errors leave the picture shown.
    step next(db::connection& c, int company, documents::slip_kind kind);
    // The previous picture; nothing when there is none or it is empty.
    step previous(db::connection& c, int company, documents::slip_kind kind);

    qint64 number() const { return number_; }  // the picture shown, 0 for none

private:
    step show(const std::optional<std::pair<qint64, QByteArray>>& picture);

    qint64 loaded_serial_ = 0;  // the document whose pictures were read last (0: none had any)
    qint64 shown_ = 0;          // the document the pages belong to
    qint64 number_ = 0;
};

}  // namespace stock
