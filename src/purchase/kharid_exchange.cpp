/*
 * Describes purchase invoices to the exchange code shared with sales, as one constant record of
 * settings. It names the XML files with their tables, the codes that must exist before a transfer,
 * and the messages shown when one does not. Nothing is read or written here.
 */
#include "purchase/kharid_exchange.h"

#include "purchase/kharid_invoice_store.h"

namespace purchase {

// The lambda fills the record once, on the first call; later calls return the same object, which
// callers cannot change.
const sales::exchange_book& kharid_exchange_book() {
    static const sales::exchange_book b = [] {
        sales::exchange_book x;
        x.kind = 2;
        x.document = kharid_invoice_document_kind;
        // The first three entries give `serial` as their column, the additions give `factor`.
        x.files = {{{"kharid.xml", "sale_book", "serial"},
                    {"kharid_radif.xml", "sale_book_radif", "serial"},
                    {"kharid_serial.xml", "sale_book_serial", "serial"},
                    {"kharid_add.xml", "sale_sanad_add_menus", "factor"}}};
        x.third_has_kind = true;
        x.file_pattern = QStringLiteral("kharid*.xml ");
        x.foreign = QStringLiteral(" فايل اطلاعات فاکتور خريد نيست و اطلاعاتي منتقل نگرديد ");
        // `person` and `person_sale` both point to `file_person`, so only the message tells the
        // user which code is undefined.
        x.header_references = {{"person", "file_person", "serial", true,
                                QStringLiteral(" كد خريدار تعريف نشده است .... انتقال امكان پذير نميباشد ")},
                               {"person_sale", "file_person", "serial", true,
                                QStringLiteral(" كد نماينده خريد تعريف نشده است .... انتقال امكان پذير نميباشد ")},
                               {"stock", "stock_stock", "serial", false,
                                QStringLiteral(" كد انبار تعريف نشده است .... انتقال امكان پذير نميباشد ")}};
        // The column differs by table: `number` for items and contracts, `center_code` and
        // `projeh_code` for the other two.
        x.line_references = {{"part", "stock_part", "number", false,
                              QStringLiteral(" كد كالا تعريف نشده است .... انتقال امكان پذير نميباشد ")},
                             {"center", "center", "center_code", true,
                              QStringLiteral(" كد مركز تعريف نشده است .... انتقال امكان پذير نميباشد ")},
                             {"projeh", "projeh", "projeh_code", true,
                              QStringLiteral(" كد پروژه تعريف نشده است .... انتقال امكان پذير نميباشد ")},
                             {"gharar", "gharar_sanad", "number", false,
                              QStringLiteral(" كد قرارداد تعريف نشده است .... انتقال امكان پذير نميباشد ")}};
        x.links = {{QStringLiteral("hasab"), 0}, {QStringLiteral("sanad_stock"), 0}};
        x.blank_numbers = true;
        x.read_fails_inside = true;
        // Ends in "from number" and a space, so a number can follow directly.
        x.audit_from = QStringLiteral(" انتقال اسناد خريد از شماره ");
        x.update_right = QStringLiteral("MENU_KHARID_UPDATEABLE");
        return x;
    }();
    return b;
}

}  // namespace purchase
