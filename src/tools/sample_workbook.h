#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The sample base-data workbook that ships with the program: one sheet for each table the
// loader fills, its first row naming every column the table declares that a sheet may give, and
// one example record below it. The examples belong together (the cash box's ledger account is
// the account of the accounts sheet), so that the workbook loads as it is into a new company.
namespace tools {

struct sample_sheet {
    QString table;
    QStringList header;
    // One value per header column; empty where the column takes its default.
    QStringList example;
};

std::vector<sample_sheet> sample_workbook();

// Writes the sample workbook to `path`; false with `error` set when it cannot be written.
bool write_sample_workbook(const QString& path, QString* error);

}  // namespace tools
