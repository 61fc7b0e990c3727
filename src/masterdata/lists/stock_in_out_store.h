#pragma once

#include <QString>
#include <QStringList>

namespace db {
class connection;
}

// The natures of warehouse documents (`stock_in_out`): list 1 the natures of receipts, list 2
// the natures of issues, each kept per company.
namespace masterdata::lists {

class stock_in_out_store {
public:
    stock_in_out_store(db::connection& c, int company) : c_(c), company_(company) {}

    // The trimmed names of the list, in the order stored.
    QStringList load(int list);

    // The duplicate test and the save of one list: a non-empty name standing twice refuses the
    // save (the message is returned, nothing written); otherwise the company's rows of that
    // list are replaced by the non-blank names, trimmed, in one transaction, and the other
    // list is left alone. Returns the empty text when saved.
    QString submit(int list, const QStringList& names);

private:
    db::connection& c_;
    int company_;
};

}  // namespace masterdata::lists
