#pragma once

#include <QString>

class IAssignmentList;
class cBCStations;

// Commands that maintain the loaded list as a whole. Hide, Reveal, Delete and
// Reindex run inside the bulk-command frame, so the pointer and the list's
// sorting come back on every path; the find commands only change highlights.
namespace mListMaintenance {

enum class HideMode { Unchecked = 0, WithDuplicates = 1, Unique = 2 };
enum class DeleteMode { Marked = 0, Unchecked = 1 };

// Hides the records of the rows that qualify and removes the rows.
// "Hidden N record(s)". Returns N.
int HideRecords(IAssignmentList& list, HideMode mode);

// Gives every record a row again, in collection order. "Revealed N
// record(s)", N the records that were hidden. Returns N.
int RevealRecords(IAssignmentList& list, cBCStations& stations);

// Removes the records of the rows that qualify (hidden records are never
// deleted), also the last one. Their indexes leave every other record's
// duplicate list, and plan-master fields naming them are cleared.
// "Deleted N record(s)". Returns N.
int DeleteRecords(IAssignmentList& list, cBCStations& stations, DeleteMode mode);

// True when the whole name matches the pattern: "?" any character, "*" any
// run, "#" a digit, "[a-c]" or "[!a-c]" a character in or not in the list;
// letters match in any case.
bool MatchesPattern(const QString& name, const QString& pattern);

// Highlights the rows whose site name matches the pattern, after clearing
// every highlight. "Found N record(s)". Returns N.
int FindBySiteName(IAssignmentList& list, const QString& pattern);

// Highlights the row of the key "ID:" followed by the text as typed.
// "Found N record(s)". Returns N (0 or 1).
int FindByIndex(IAssignmentList& list, const QString& indexText);

// Renumbers the records from 1: the rows in display order, then the records
// without a row in collection order. Duplicate lists are emptied and
// plan-master references follow their record (cleared when it is gone).
// g_NextIndex ends one above the highest index. "Updated N records".
int Reindex(IAssignmentList& list, cBCStations& stations);

// Largest number of identifiers the UUID list gives.
constexpr int kMaxUuidCount = 100000;

// The number of new identifiers asked for by a typed answer (its leading
// number, halves to even), 0 to kMaxUuidCount.
int UuidCount(const QString& answer);
// That many new identifiers in braces, one a line (CR LF between lines).
QString UuidList(int count);

} // namespace mListMaintenance
