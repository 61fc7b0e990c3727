#pragma once

#include <QString>
#include <vector>

#include "reports/report_period.h"

// The content of the two report launchers: groups of reports, each report by its caption (its
// identity for the rights check and the favourites) and the screen it opens. The leaves are typed
// here but for the described reports', which their descriptions add.
namespace reports {

struct report_entry {
    QString caption;
    QString screen;
};

struct report_group {
    QString key;
    QString caption;
    std::vector<report_entry> reports;
};

const std::vector<report_group>& sale_report_tree();
const std::vector<report_group>& kharid_report_tree();
const std::vector<report_group>& report_tree(report_side side);

// The report of that exact caption on the side; nullptr when none.
const report_entry* find_report(report_side side, const QString& caption);

// Adds a report to its group (`group` is the group's key; a group the side lacks is added at the
// end): before the leaf captioned `before` (itself typed or added, in any order), at the end when
// `before` is empty or the group has no such leaf. A caption the side already holds keeps its
// place. For the registration at start-up, before any launcher reads the tree.
void add_report_leaf(report_side side, const QString& group, const report_entry& entry, const QString& before = {});

// The area word of the side's rights rows ("sale", "kharid") and the launcher's code in the
// favourites ("ZAVLIN", "KHARID").
QString launcher_area(report_side side);
QString launcher_code(report_side side);

}  // namespace reports
