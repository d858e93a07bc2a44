#pragma once

#include <QString>

class cBCStation;

// The UK site-name rules of Stat List files. A UK name (country "G") is an
// 18-character field that ends in the code of its programme service ("R1" in
// columns 17-18, "INR" in 16-18, "B" in 18, ...); a "*" or "#" anywhere marks
// the record's status and a name beginning with "TP" and a digit is a test
// point. Names of other countries carry none of this.
namespace mStatListNames {

// Derives record type, status, service (Content) and station name from the
// record's site name, then stores the site name without its code and marks;
// with bCleanupSiteName also without the local suffixes ("-LB", "-R2", " SS "
// ...). Returns the new site name.
QString UpdateFromStatListName(cBCStation& station, bool bCleanupSiteName);

// The record's 18-character name field: the site name cut or padded with
// blanks to 18 and, for a UK record with a service, the service code written
// over the last columns. Reads the service from the station name when the
// record's service code is 14.
QString GetStatListSiteName(const cBCStation& station);

// The service code of a UK name field ("R1", "INR", "B", ...) by service;
// empty for a value without one.
QString ServiceCode(int content);

} // namespace mStatListNames
