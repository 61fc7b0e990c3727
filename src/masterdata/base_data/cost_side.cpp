#include "masterdata/base_data/cost_side.h"

namespace masterdata::base_data {

namespace {

QList<QPair<QString, QString>> same_column(const QStringList& tables, const QString& column) {
    QList<QPair<QString, QString>> out;
    for (const QString& t : tables) out.append({t, column});
    return out;
}

cost_side make_center() {
    cost_side s;
    s.kind = cost_kind::center;
    s.table = QStringLiteral("center");
    s.code_column = QStringLiteral("center_code");
    s.name_column = QStringLiteral("center_name");
    s.ref_column = QStringLiteral("center");
    s.word = QStringLiteral("مركز");
    s.code_words = QStringLiteral("كد مركز");
    s.setup_table = QStringLiteral("center_setup");
    s.owned_columns = {QStringLiteral("center_attach"), QStringLiteral("center_tabag"), QStringLiteral("center_group"),
                       QStringLiteral("taf1"),          QStringLiteral("moein1"),       QStringLiteral("taf2"),
                       QStringLiteral("moein2"),        QStringLiteral("active")};
    const QStringList before{QStringLiteral("monshi_rozaneh"),          QStringLiteral("center_collection"),
                             QStringLiteral("hasab_sanad_radif"),       QStringLiteral("nagad_sanad"),
                             QStringLiteral("hasab_sanad_daily_radif"), QStringLiteral("hasab_sanad_month_radif"),
                             QStringLiteral("nagad_tankhah"),           QStringLiteral("nagad_sorat"),
                             QStringLiteral("bojeh_takhsis"),           QStringLiteral("bojeh_stock"),
                             QStringLiteral("bojeh_takhsis_edit"),      QStringLiteral("stock_book_radif"),
                             QStringLiteral("stock_to_stock_radif"),    QStringLiteral("stock_movagat_radif"),
                             QStringLiteral("stock_request_radif"),     QStringLiteral("stock_product_generate"),
                             QStringLiteral("sale_book_radif"),         QStringLiteral("sale_book"),
                             QStringLiteral("sale_control_center")};
    const QStringList after{QStringLiteral("sale_request_radif"),   QStringLiteral("kharid_request_radif"),
                            QStringLiteral("dabir_sanad"),          QStringLiteral("gharar_sanad"),
                            QStringLiteral("amval_sanad"),          QStringLiteral("amval_situation"),
                            QStringLiteral("amval_asset"),          QStringLiteral("tolid_generate"),
                            QStringLiteral("tolid_over"),           QStringLiteral("center_list_tolid"),
                            QStringLiteral("person_person"),        QStringLiteral("person_hogog"),
                            QStringLiteral("person_work_add_work"), QStringLiteral("person_work_carcard"),
                            QStringLiteral("person_adding_public"), QStringLiteral("person_aman_work"),
                            QStringLiteral("person_menus_public"),  QStringLiteral("person_bimeh_old")};
    s.recode_columns = same_column(before, s.ref_column);
    s.recode_columns.append({QStringLiteral("sale_request"), QStringLiteral("center_sale")});
    s.recode_columns += same_column(after, s.ref_column);
    return s;
}

cost_side make_projeh() {
    cost_side s;
    s.kind = cost_kind::projeh;
    s.table = QStringLiteral("projeh");
    s.code_column = QStringLiteral("projeh_code");
    s.name_column = QStringLiteral("projeh_name");
    s.ref_column = QStringLiteral("projeh");
    s.word = QStringLiteral("پروژه");
    s.code_words = QStringLiteral("كد پروژه");
    s.setup_table = QStringLiteral("projeh_setup");
    s.owned_columns = {QStringLiteral("projeh_attach"), QStringLiteral("projeh_tabag"), QStringLiteral("projeh_group"),
                       QStringLiteral("active")};
    s.recode_columns = same_column({QStringLiteral("tolid_cloth_boresh"),
                                    QStringLiteral("tolid_cloth_dokht"),
                                    QStringLiteral("tolid_cloth_tamir"),
                                    QStringLiteral("monshi_rozaneh"),
                                    QStringLiteral("projeh_collection"),
                                    QStringLiteral("hasab_sanad_radif"),
                                    QStringLiteral("hasab_sanad_daily_radif"),
                                    QStringLiteral("hasab_sanad_month_radif"),
                                    QStringLiteral("hasab_saham_projeh"),
                                    QStringLiteral("nagad_sanad"),
                                    QStringLiteral("nagad_tankhah"),
                                    QStringLiteral("nagad_sorat"),
                                    QStringLiteral("bojeh_takhsis"),
                                    QStringLiteral("bojeh_stock"),
                                    QStringLiteral("bojeh_takhsis_edit"),
                                    QStringLiteral("stock_book_radif"),
                                    QStringLiteral("stock_movagat_radif"),
                                    QStringLiteral("stock_to_stock_radif"),
                                    QStringLiteral("stock_request_radif"),
                                    QStringLiteral("stock_product_generate"),
                                    QStringLiteral("sale_book_radif"),
                                    QStringLiteral("sale_pas_barg"),
                                    QStringLiteral("sale_request_radif"),
                                    QStringLiteral("kharid_request_radif"),
                                    QStringLiteral("dabir_sanad"),
                                    QStringLiteral("gharar_sanad"),
                                    QStringLiteral("amval_sanad"),
                                    QStringLiteral("amval_situation"),
                                    QStringLiteral("amval_asset"),
                                    QStringLiteral("tolid_generate"),
                                    QStringLiteral("tolid_over"),
                                    QStringLiteral("person_person"),
                                    QStringLiteral("person_hogog"),
                                    QStringLiteral("person_work_add_work"),
                                    QStringLiteral("person_work_carcard"),
                                    QStringLiteral("person_adding_public"),
                                    QStringLiteral("person_menus_public"),
                                    QStringLiteral("person_aman_work"),
                                    QStringLiteral("person_bimeh_old")},
                                   s.ref_column);
    return s;
}

}  // namespace

const cost_side& cost_side_of(cost_kind k) {
    static const cost_side center = make_center();
    static const cost_side projeh = make_projeh();
    return k == cost_kind::center ? center : projeh;
}

const QStringList& widening_excluded_tables() {
    static const QStringList tables{QStringLiteral("person_login"), QStringLiteral("person_req_vajh_print"),
                                    QStringLiteral("req_mashin")};
    return tables;
}

}  // namespace masterdata::base_data
