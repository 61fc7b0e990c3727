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
    // list is left alone.
    //
    // `seen` is the fingerprint of the list as the editor read it (see fingerprint()); when it
    // is given and the stored list no longer matches it, because another user saved the list
    // meanwhile, nothing is written and `changed_meanwhile` is set, so that the editor can ask
    // before replacing the other user's list.
    struct result {
        QString refusal;
        bool changed_meanwhile = false;
        bool saved() const { return refusal.isEmpty() && !changed_meanwhile; }
    };
    result submit(int list, const QStringList& names, const QString& seen = {});

    // A digest of the company's stored rows of the list (never the empty QString).
    QString fingerprint(int list);

private:
    db::connection& c_;
    int company_;
};

}  // namespace masterdata::lists
