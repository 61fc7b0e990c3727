#pragma once

// The scanned pictures of the service documents, rows of `pictures` under the document's kind
// code and number: a request's picture (kind 78) and a sheet's picture (kind 79), one each with
// `radif` 1, and the pages of a sheet's request pictures (kind 80), numbered 1, 2, 3 ... without
// gaps. Every write is one transaction that first checks that the document the screen loaded is
// still the one stored under its number (another user's delete renumbers the documents after
// it), that the user may change it, and, for a sheet, that it is not final; a failure leaves the stored pictures as they were.
// The bytes travel bound as the row's value; no temporary file is involved.

#include <QByteArray>

#include "documents/document_identity.h"
#include "library/rights_guard.h"

namespace db {
class connection;
}

namespace services {

class service_picture_store {
public:
    // `rights`: the user's; every write needs the document kind's right to change it.
    service_picture_store(db::connection& c, int company, rights_guard rights)
        : c_(c), company_(company), rights_(std::move(rights)) {}

    // The picture of a request (78) or sheet (79), or page `radif` of a sheet's request pictures
    // (80); empty when there is none.
    QByteArray load(int kind, qint64 sanad, qint64 radif = 1);
    // The highest page of a sheet's request pictures (0 when none).
    qint64 last_page(qint64 sheet);

    // Replaces the one picture of the loaded request (78) or sheet (79); empty bytes only remove
    // the stored one.
    void replace(int kind, const documents::document_identity& loaded, const QByteArray& bytes);
    // Removes every picture of the kind (all pages for 80) of the loaded document.
    void remove_all(int kind, const documents::document_identity& loaded);

    // Request pictures of a sheet: a new last page (returns its number), a page replaced, or a
    // page removed with the later pages moved up (returns the page to show next: the one that
    // took its place, else the last, else 0).
    qint64 add_page(const documents::document_identity& sheet, const QByteArray& bytes);
    void replace_page(const documents::document_identity& sheet, qint64 page, const QByteArray& bytes);
    qint64 remove_page(const documents::document_identity& sheet, qint64 page);

private:
    // Inside the transaction: the document still holds its identity; a sheet is not final.
    void check(int kind, const documents::document_identity& loaded);
    void delete_rows(int kind, qint64 sanad, qint64 radif = 0);
    void insert(int kind, qint64 sanad, qint64 radif, const QByteArray& bytes);

    db::connection& c_;
    int company_;
    rights_guard rights_;
};

}  // namespace services
