#pragma once

// What the cash and the cheque document stores both do with the rows of `nagad_sanad` and the
// document pictures, given the document kind and its codes.

#include <QByteArray>
#include <QString>
#include <optional>

#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "library/rights_guard.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace treasury {

// The company's final contracts (`gharar_sanad` with `final` 1) by number: `payman`, `money`,
// `number`, `date`, `person`, `mozoh` and the party's name `person_name`.
db::row_set final_contracts(db::connection& c, int company);

// The text columns are not null: an empty text is bound as '', never as NULL.
db::binds texts_not_null(db::binds values);
// Runs a writing statement with its texts so bound.
void write_texts_bound(db::connection& c, const QString& sql, const db::binds& values);

// A final document is changed only by a user holding MENU_NAGAD_UPDATEABLE_FINAL, whatever the
// caller asked.
bool may_change_final(const rights_guard& rights, bool asked);

// The date of document `serial` of kind `kind_code` of the company; empty for none.
QString treasury_document_date(db::connection& c, int company, int kind_code, std::optional<qint64> serial);

// Stores `bytes` as picture `replace` of the document (its action-log code `code`): over the
// picture of that number when there is one, else as a new last picture (picture 1 on a
// document without pictures), so that no picture is lost and no number is held twice. Returns
// the picture's number. Runs inside the caller's transaction, after its locks and checks.
int store_treasury_picture(db::connection& c, int company, int code, qint64 serial, int replace,
                           const QByteArray& bytes);
// Removes picture `radif` of the document and renumbers the later ones, inside the caller's
// transaction.
void remove_treasury_picture(db::connection& c, int company, int code, qint64 serial, int radif);

// What the action log of a finalise run holds: a row for each document not yet final, or (issued
// cheques) a row for each of their cheque rows not yet final, so that a document of three such
// cheques is logged three times.
enum class finalise_log { per_document, per_row };

// Marks final every document of kind `kind_code` dated `from` to `to` in one unit of work: the
// action-log rows as `log` says, the marks, and the usage-log row `audit`. Returns how many
// documents were not final before.
int finalise_treasury_documents(db::connection& c, const documents::document_kind& kind,
                                const documents::document_actor& who, int kind_code, const QString& from,
                                const QString& to, const QString& audit, finalise_log log);

// The finalise command of a treasury screen: under the right to change treasury documents, every
// document of kind `kind_code` dated `from` to `to` is marked final as above, its usage-log row
// naming `documents` and the two dates. A `from` after `to` is refused, the two lines of the
// message parted by `breaks`.
int finalise_documents_between(db::connection& c, const rights_guard& rights, const documents::document_kind& kind,
                               const documents::document_actor& who, int kind_code, const QString& from,
                               const QString& to, const QString& documents, const QString& breaks,
                               finalise_log log = finalise_log::per_document);

}  // namespace treasury
