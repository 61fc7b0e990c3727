#include "reports/report_screens.h"

#include "library/screen_registry.h"
#include "library/session_state.h"
#include "reports/book_printing.h"
#include "reports/cardex_part_screen.h"
#include "reports/described_reports.h"
#include "reports/kharid_book_screen.h"
#include "reports/layout_printing.h"
#include "reports/report_launcher.h"
#include "reports/sale_analysis_screen.h"
#include "reports/sale_book_query.h"
#include "reports/sale_book_screen.h"
#include "reports/sale_summary_screen.h"
#include "reports/scale_month_screen.h"
#include "reports/turn_part_screen.h"
#include "reports/turn_place_screen.h"
#include "reports/attribute_book_screen.h"

using namespace Qt::StringLiterals;

namespace reports {

void register_report_screens() {
    declare_book_layouts();
    declare_report_grid_layouts();
    register_described_reports();
    register_screen(QStringLiteral("sale_report"),
                    [](QWidget* p) { return new report_launcher(current_session(), report_side::sale, p); });
    register_screen(QStringLiteral("kharid_report"),
                    [](QWidget* p) { return new report_launcher(current_session(), report_side::kharid, p); });
    register_screen(QStringLiteral("sale_book"), [](QWidget* p) { return new sale_book_screen(current_session(), p); });
    register_screen(QStringLiteral("kharid_book"),
                    [](QWidget* p) { return new kharid_book_screen(current_session(), p); });
    for (const attribute_book_kind& k : attribute_books())
        register_screen(k.screen, [k](QWidget* p) { return new attribute_book_screen(current_session(), k, p); });
    register_screen(QStringLiteral("sale_detail_sanad"),
                    [](QWidget* p) { return new sale_summary_screen(current_session(), report_side::sale, p); });
    register_screen(QStringLiteral("kharid_detail_sanad"),
                    [](QWidget* p) { return new sale_summary_screen(current_session(), report_side::kharid, p); });
    register_screen(QStringLiteral("sale_book_arzesh"), [](QWidget* p) {
        return new sale_analysis_screen(current_session(), sale_analysis_screen::kind::vat, p);
    });
    register_screen(QStringLiteral("kharid_book_arzesh"), [](QWidget* p) {
        return new sale_analysis_screen(current_session(), sale_analysis_screen::kind::kharid_vat, p);
    });
    register_screen(QStringLiteral("sale_book_takhfif"), [](QWidget* p) {
        return new sale_analysis_screen(current_session(), sale_analysis_screen::kind::discount, p);
    });
    register_screen(u"sale_turn_center"_s, [](QWidget* p) {
        return new turn_place_screen(current_session(), report_side::sale, turn_key::center, p);
    });
    for (const auto& [name, kind] : {std::pair{u"sale_scale_month"_s, scale_month_kind::sale_item},
                                     {u"kharid_scale_month"_s, scale_month_kind::kharid_item},
                                     {u"sale_scale_month_center"_s, scale_month_kind::center},
                                     {u"sale_scale_month_person"_s, scale_month_kind::person}})
        register_screen(name, [kind](QWidget* p) { return new scale_month_screen(current_session(), kind, p); });
    for (report_side side : {report_side::sale, report_side::kharid}) {
        const bool sale = side == report_side::sale;
        register_screen(sale ? u"sale_turn_part"_s : u"kharid_turn_part"_s,
                        [side](QWidget* p) { return new turn_part_screen(current_session(), side, turn_part_kind::plain, p); });
        register_screen(sale ? u"sale_turn_part_expire"_s : u"kharid_turn_part_expire"_s,
                        [side](QWidget* p) { return new turn_part_screen(current_session(), side, turn_part_kind::breakdown, p); });
        register_screen(sale ? u"sale_dish_turn_part"_s : u"kharid_dish_turn_part"_s, [side](QWidget* p) {
            return new turn_part_screen(current_session(), side, turn_part_kind::attribute, p);
        });
        // Opened from another screen, on the item chosen there.
        screen_registry::add_keyed(sale ? u"sale_cardex_part"_s : u"kharid_cardex_part"_s,
                                   [side](QWidget* p, const QVariant& part) {
                                       return new cardex_part_screen(current_session(), side, part.toString(), p);
                                   });
        register_screen(sale ? u"sale_turn_stock"_s : u"kharid_turn_stock"_s, [side](QWidget* p) {
            return new turn_place_screen(current_session(), side, turn_key::stock, p);
        });
        register_screen(sale ? u"sale_turn_person"_s : u"kharid_turn_person"_s, [side](QWidget* p) {
            return new turn_place_screen(current_session(), side, turn_key::person, p);
        });
    }
}

}  // namespace reports
