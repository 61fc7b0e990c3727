#pragma once

#include <QString>
#include <QStringList>

// Cost centres and projects are twins: one master table each, referred to from the rest of the
// data by their code in a column named after them. Everything that differs between the two
// stands here, so that the stores, checks and code tools serve both.
namespace masterdata::base_data {

enum class cost_kind { center, projeh };

struct cost_side {
    cost_kind kind;
    QString table;        // master table and lookup-stamp name: "center" / "projeh"
    QString code_column;  // "center_code" / "projeh_code"
    QString name_column;  // "center_name" / "projeh_name"
    QString ref_column;   // column of the other tables that holds the code: "center" / "projeh"
    QString word;         // "مركز" / "پروژه" as the messages name it
    QString code_words;   // "كد مركز" / "كد پروژه"
    QString setup_table;  // "center_setup" / "projeh_setup"
    // The columns of the master row that its screen shows and saves (besides code, name, company).
    QStringList owned_columns;
    // Every table and column a change of code re-points, in order.
    QList<QPair<QString, QString>> recode_columns;
};

const cost_side& cost_side_of(cost_kind k);
inline const cost_side& center_side() {
    return cost_side_of(cost_kind::center);
}
inline const cost_side& projeh_side() {
    return cost_side_of(cost_kind::projeh);
}

// Tables whose column named like the code is something else and is never widened.
const QStringList& widening_excluded_tables();

}  // namespace masterdata::base_data
