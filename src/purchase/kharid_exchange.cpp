#include "purchase/kharid_exchange.h"

#include "purchase/kharid_invoice_store.h"

namespace purchase {

namespace {

QString unknown(const char* what) {
    return QStringLiteral(" كد ") + QString::fromUtf8(what) + QStringLiteral(" تعريف نشده است .... انتقال امكان پذير نميباشد ");
}

}  // namespace

const sales::exchange_book& kharid_exchange_book() {
    static const sales::exchange_book b = [] {
        sales::exchange_book x;
        x.kind = 2;
        x.document = kharid_invoice_document_kind;
        x.files = {{{"kharid.xml", "sale_book", "serial"},
                    {"kharid_radif.xml", "sale_book_radif", "serial"},
                    {"kharid_serial.xml", "sale_book_serial", "serial"},
                    {"kharid_add.xml", "sale_sanad_add_menus", "factor"}}};
        x.third_has_kind = true;
        x.file_pattern = QStringLiteral("kharid*.xml ");
        x.foreign = QStringLiteral(" فايل اطلاعات فاکتور خريد نيست و اطلاعاتي منتقل نگرديد ");
        x.header_references = {{"person", "file_person", "serial", true, unknown("خريدار")},
                               {"person_sale", "file_person", "serial", true, unknown("نماينده خريد")},
                               {"stock", "stock_stock", "serial", false, unknown("انبار")}};
        x.line_references = {{"part", "stock_part", "number", false, unknown("كالا")},
                             {"center", "center", "center_code", true, unknown("مركز")},
                             {"projeh", "projeh", "projeh_code", true, unknown("پروژه")},
                             {"gharar", "gharar_sanad", "number", false, unknown("قرارداد")}};
        x.links = {{QStringLiteral("hasab"), 0}, {QStringLiteral("sanad_stock"), 0}};
        x.blank_numbers = true;
        x.audit_from = QStringLiteral(" انتقال اسناد خريد از شماره ");
        x.update_right = QStringLiteral("MENU_KHARID_UPDATEABLE");
        return x;
    }();
    return b;
}

}  // namespace purchase
