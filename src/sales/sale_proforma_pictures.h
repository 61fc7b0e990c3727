#pragma once

// The pictures kept with a pro-forma in the shared `pictures` table: one picture of the
// pro-forma itself (kind 18, always number 1) and any number of pictures of the customer's
// request (kind 27, numbered 1 to n without gaps). Every change is one transaction: the change
// check, the rows removed and the rows written, so a failure never leaves a set half replaced
// or with a gap in its numbers.
//
//   sales::sale_proforma_pictures pics(sales::sale_invoice_context::from(current_session()));
//   pics.save_picture({identity, red, green}, bytes);   // throws refusal on the check
//   auto first = pics.next_request_picture(serial, 0);        // picture 1 when there is one

#include <QByteArray>
#include <optional>

#include "documents/document_identity.h"
#include "sales/sale_invoice_store.h"

namespace sales {

inline constexpr int proforma_picture_kind = 18;
inline constexpr int proforma_request_picture_kind = 27;

// The pro-forma whose pictures change, as the screen loaded it. Every change first checks, under
// the pro-forma's lock, that the pro-forma still holds its serial unchanged: after another user's
// delete renumbered the later pro-formas the serial names the next one, which is left alone.
struct proforma_picture_owner {
    documents::document_identity loaded;
    bool control_red = false, control_green = false;  // the approval marks on the screen
};

struct numbered_picture {
    qint64 radif = 0;
    QByteArray bytes;
};

class sale_proforma_pictures {
public:
    explicit sale_proforma_pictures(sale_invoice_context ctx);

    // The pro-forma's own picture; nothing when there is none or it is empty.
    std::optional<QByteArray> picture(qint64 serial);
    // Replaces the pro-forma's own picture (an empty image removes it) after the change check.
    void save_picture(const proforma_picture_owner& owner, const QByteArray& image);
    void delete_picture(const proforma_picture_owner& owner);

    // The request picture after `current`, or the last one when there is none after it; nothing
    // when the pro-forma has no request picture or the row found holds no picture.
    std::optional<numbered_picture> next_request_picture(qint64 serial, qint64 current);
    // The request picture before `current`; nothing when there is none or it holds no picture.
    std::optional<numbered_picture> previous_request_picture(qint64 serial, qint64 current);
    qint64 request_picture_count(qint64 serial);

    // Stores `image` as a new request picture after the last one; returns its number.
    qint64 add_request_picture(const proforma_picture_owner& owner, const QByteArray& image);
    // Replaces request picture `radif` by `image`; an empty image removes it and the later
    // pictures move down by one.
    void replace_request_picture(const proforma_picture_owner& owner, qint64 radif, const QByteArray& image);
    // Removes request picture `radif`, the later ones moving down by one; returns how many remain.
    qint64 delete_request_picture(const proforma_picture_owner& owner, qint64 radif);

private:
    void check_change(const proforma_picture_owner& owner);
    void remove_request_row(qint64 serial, qint64 radif);
    void insert_row(int kind, qint64 serial, qint64 radif, const QByteArray& image);
    std::optional<numbered_picture> request_row(qint64 serial, qint64 radif);

    sale_invoice_context ctx_;
};

}  // namespace sales
