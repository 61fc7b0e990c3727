/*
 * Converts a purchase return between the positive signs of the screen and the negated signs of the
 * stored rows. One function builds the document to write from the screen's, on top of the ordinary
 * invoice rules; the other turns the signs of a document in place.
 */
#include "purchase/kharid_return_rules.h"

namespace purchase {

kharid_invoice written_kharid_return(const kharid_return& screen, const QString& user_name, kharid_rates rates) {
    kharid_invoice w = written_kharid_invoice(screen.document, false, user_name, rates);
    sales::sale_invoice& h = w.header;
    h.final = 0;
    h.final_final = 0;
    h.by_pass = 0;
    // These two sums are taken from the screen's document; the ones below negate what
    // written_kharid_invoice left in the header.
    h.sum_amount = -screen.document.header.sum_amount;
    h.sum_amount_f = -screen.document.header.sum_amount_f;
    h.sum_sayer = -h.sum_sayer;
    h.sum_arzesh = -h.sum_arzesh;
    h.sum_arzesh1 = -h.sum_arzesh1;
    h.sum_arzesh2 = -h.sum_arzesh2;
    // The discount sum keeps the sign of the discount rows themselves (negative for a discount).
    h.sum_takhfif = -h.sum_takhfif;
    // A return leaves these header columns at their defaults.
    h.taxid.clear();
    h.nasab = 0;
    h.takhfif_arzesh = h.takhfif_arzesh1 = h.takhfif_arzesh2 = core::money();
    for (kharid_line& l : w.lines) {
        l.quantity = -l.quantity;
        l.amount = -l.amount;
        l.dollar = -l.dollar;
        l.sum_arzesh = -l.sum_arzesh;
        l.sum_arzesh1 = -l.sum_arzesh1;
        l.sum_arzesh2 = -l.sum_arzesh2;
        l.takhfif = {};
        const kharid_line* shown = nullptr;
        // Matched by `radif`, not by position; the last match wins, and a line without one keeps
        // its center and projeh.
        for (const kharid_line& s : screen.document.lines)
            if (s.radif == l.radif) shown = &s;
        if (shown) {
            l.center = shown->center.trimmed();
            l.projeh = shown->projeh.trimmed();
        }
    }
    return w;
}

// Applying it twice restores the document: -3 becomes 3, then -3 again. The additions and
// sum_takhfif are not touched.
void flip_return_signs(kharid_invoice& doc) {
    for (kharid_line& l : doc.lines) {
        l.quantity = -l.quantity;
        l.amount = -l.amount;
        l.dollar = -l.dollar;
        l.sum_arzesh = -l.sum_arzesh;
        l.sum_arzesh1 = -l.sum_arzesh1;
        l.sum_arzesh2 = -l.sum_arzesh2;
    }
    sales::sale_invoice& h = doc.header;
    h.sum_amount = -h.sum_amount;
    h.sum_amount_f = -h.sum_amount_f;
    h.sum_sayer = -h.sum_sayer;
    h.sum_arzesh = -h.sum_arzesh;
    h.sum_arzesh1 = -h.sum_arzesh1;
    h.sum_arzesh2 = -h.sum_arzesh2;
}

}  // namespace purchase
