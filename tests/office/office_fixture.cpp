#include "office_fixture.h"

#include <QStringList>

#include "../masterdata/masterdata_fixture.h"

namespace office_test {

void prepare(db::connection& c) {
    QStringList tables{QStringLiteral("dabir_inbox"), QStringLiteral("dabir_auto_arja"), QStringLiteral("dabir_auto_arja_radif"),
            QStringLiteral("dabir_carbar_control"), QStringLiteral("dabir_adari"), QStringLiteral("dabir_adari_vahead"), QStringLiteral("dabir_auto_chart"),
            QStringLiteral("dabir_adari_sanad"), QStringLiteral("dabir_auto_car"), QStringLiteral("dabir_auto_payam"),
            QStringLiteral("dabir_arja"), QStringLiteral("dabir_copy"), QStringLiteral("dabir_arja_int"),
            QStringLiteral("dabir_copy_int"), QStringLiteral("dabir_setup"), QStringLiteral("data_public"),
            QStringLiteral("list_desc"), QStringLiteral("tables_status"), QStringLiteral("list_group"), QStringLiteral("carbar"),
            QStringLiteral("person_person"), QStringLiteral("person_mor_request"), QStringLiteral("person_mar_request"),
            QStringLiteral("person_mos_request"), QStringLiteral("person_vam_request"),
            QStringLiteral("person_money_request"), QStringLiteral("person_carbar_control"),
            QStringLiteral("person_add_work"), QStringLiteral("sale_book"), QStringLiteral("main_setup"),
            QStringLiteral("center"), QStringLiteral("projeh"), QStringLiteral("gharar_sanad"),
            QStringLiteral("dabir_auto_tel"), QStringLiteral("dabir_auto_daily"), QStringLiteral("carbar_control"),
            QStringLiteral("stock_request"), QStringLiteral("stock_request_radif"), QStringLiteral("kharid_request"),
            QStringLiteral("kharid_request_radif"), QStringLiteral("stock_control_request"),
            QStringLiteral("kharid_control_request"), QStringLiteral("stock_request_person"),
            QStringLiteral("kharid_request_person"), QStringLiteral("stock_sanad_save"), QStringLiteral("kharid_sanad_save"),
            QStringLiteral("stock_carbar_control"), QStringLiteral("kharid_carbar_control"), QStringLiteral("stock_part"),
            QStringLiteral("stock_setup"), QStringLiteral("kharid_setup")};
    // Tables another area's fixture made already are kept.
    tables.removeIf([&c](const QString& t) { return c.table_exists(t); });
    masterdata_test::create_tables(c, tables);
    for (const auto& [name, serial, period] : {std::tuple{sender, 1, 0}, std::tuple{receiver, 2, 1}}) {
        c.exec(QStringLiteral("INSERT INTO carbar (serial, active, company, name, \"attach\") VALUES (?, 0, 1, ?, '')"),
               {serial, name});
        c.exec(QStringLiteral("INSERT INTO dabir_adari (company, serial, name, active, alarm_time, person) VALUES "
                              "(1, ?, ?, 0, ?, ?)"),
               {serial, name, period, QStringLiteral("P%1").arg(serial)});
    }
    c.exec(QStringLiteral("INSERT INTO person_person (person, name, family, company) VALUES ('P1', 'علي', 'رضايي', 1)"));
    for (const auto& [code, text] : {std::pair{2, "بررسي فاکتور"}, std::pair{2, "گزارش ماهانه"}, std::pair{5, "جهت اقدام"}})
        c.exec(QStringLiteral("INSERT INTO list_desc (code, \"explain\", company, radif) VALUES (?, ?, 1, 1)"),
               {code, QString::fromUtf8(text)});
    c.exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, company, active, khadamat, active_stock) VALUES "
                          "('100', 'پيچ', 'عدد', 1, 1, 0, 1)"));
    c.exec(QStringLiteral("INSERT INTO stock_request_person (person, person_name, company) VALUES ('1', 'انباردار', 1)"));
    c.exec(QStringLiteral("INSERT INTO kharid_request_person (person, person_name, company) VALUES ('1', 'کارپرداز', 1)"));
    for (const char* setup : {"stock_setup", "kharid_setup"})
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE company = 1").arg(QLatin1String(setup))).toInt() == 0)
            c.exec(QStringLiteral("INSERT INTO %1 (company) VALUES (1)").arg(QLatin1String(setup)));
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM main_setup")).toInt() == 0)
        c.exec(QStringLiteral("INSERT INTO main_setup (first_day_year) VALUES (4)"));
    else
        c.exec(QStringLiteral("UPDATE main_setup SET first_day_year = 4"));
}

office::office_context context(db::connection& c, const QString& user, int serial) {
    office::office_context x;
    x.conn = &c;
    x.company = 1;
    x.user_serial = serial;
    x.user_name = user;
    x.today = QStringLiteral("1403/05/20");
    for (const char* r : {"MENU_SALE_SEND2AUTO", "MENU_NAGAD_SEND2AUTO", "MENU_KHARID_SEND2AUTO", "MENU_STOCK_SEND2AUTO"})
        x.rights.insert(QString::fromLatin1(r));
    return x;
}

void add_inbox(db::connection& c, qint64 serial, const QString& date, const QString& to, const QString& from,
               const QString& kind, const QString& pasokh, qint64 sanad, const QString& olaviat) {
    c.exec(QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, \"date\", girandeh, faras, company, \"no\", pasokh, "
                          "olaviat, zaman_arja, mozoh) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, 'موضوع')"),
           {serial, sanad, date, to, from, kind, pasokh.isNull() ? QStringLiteral("") : pasokh,
            olaviat.isNull() ? QStringLiteral("") : olaviat, date + QStringLiteral("  10:00:00")});
}

}  // namespace office_test
