#pragma once
// Turning a value read from an old table into the stored value of one of our fields, or into the reason
// the record cannot come across (text too long for the field, a number that is no record number). A date
// the program cannot show leaves only its field blank.

#include "TableDef.h"

#include <QVariant>

namespace import {

// `codePage` decodes memo and blob bytes that are not RTF. Returns the value to store (a null QVariant
// for blank); on a value our field cannot take, returns a null QVariant and sets `reason`; on a date it
// cannot show, returns a null QVariant and sets `blanked` to the date as the old table held it.
QVariant storedValue(const FieldDef& field, const QVariant& old, int codePage, QString& reason,
                     QString& blanked);

} // namespace import
