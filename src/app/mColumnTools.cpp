/*
 * Matches cell texts against wildcard patterns and counts the distinct values of a column. A
 * pattern is first turned into tokens with letter case folded away, then Match walks a text
 * against them, so one tokenised pattern can serve many cells. The counting side gathers values
 * into a list, from which separate functions build the message and clipboard texts. No state is
 * kept between calls; output to the user goes through UserInterface().
 */
#include "app/mColumnTools.h"

#include "platform/AppError.h"
#include "platform/IUserInterface.h"

#include <QHash>
#include <vector>

namespace mColumnTools {

namespace {

struct Token {
    enum Kind { Literal, AnyOne, AnyRun, Digit, Set } kind = Literal;
    QChar ch;                                    // Literal (case-folded)
    bool negated = false;                        // Set
    bool empty = false;                          // Set: "[]" consumes nothing
    std::vector<std::pair<QChar, QChar>> ranges; // Set: inclusive ranges, case-folded
};

// Folds a single UTF-16 unit, as all matching here works unit by unit. A character stored as a
// surrogate pair therefore needs two "?" to match.
QChar Fold(QChar c) {
    return c.toCaseFolded();
}

std::vector<Token> Tokenize(const QString& pattern) {
    std::vector<Token> tokens;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        Token token;
        if (c == u'?') {
            token.kind = Token::AnyOne;
        } else if (c == u'*') {
            token.kind = Token::AnyRun;
        } else if (c == u'#') {
            token.kind = Token::Digit;
        } else if (c == u'[') {
            // The first "]" after the bracket closes the list, so "]" cannot itself be a member.
            // Wildcards inside the list are plain members.
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0) throw AppError::InvalidArgument();
            token.kind = Token::Set;
            qsizetype j = i + 1;
            if (j < close && pattern[j] == u'!') {
                token.negated = true;
                ++j;
            }
            token.empty = (close == i + 1);
            for (; j < close; ++j) {
                QChar low = Fold(pattern[j]);
                QChar high = low;
                // A "-" makes a range only with a member on both sides before the bracket: "[a-]"
                // yields the two members "a" and "-".
                if (j + 2 < close && pattern[j + 1] == u'-') {
                    high = Fold(pattern[j + 2]);
                    j += 2;
                }
                // Ends are compared after folding, so "[a-Z]" is accepted as a to z, while "[z-a]"
                // throws.
                if (high < low) throw AppError::InvalidArgument();
                token.ranges.emplace_back(low, high);
            }
            i = close;
        } else {
            token.ch = Fold(c);
        }
        tokens.push_back(std::move(token));
    }
    // "[]" consumes nothing and always matches: drop it.
    std::erase_if(tokens, [](const Token& t) { return t.kind == Token::Set && t.empty; });
    return tokens;
}

bool SetContains(const Token& token, QChar c) {
    const QChar folded = Fold(c);
    bool found = false;
    for (const auto& [low, high] : token.ranges)
        if (folded >= low && folded <= high) {
            found = true;
            break;
        }
    // With no ranges nothing is found, so "[!]" accepts any one character.
    return found != token.negated;
}

// Matches one character against a token that consumes exactly one.
bool MatchOne(const Token& token, QChar c) {
    switch (token.kind) {
    case Token::AnyOne:
        return true;
    case Token::Digit:
        return c >= u'0' && c <= u'9';
    case Token::Set:
        return SetContains(token, c);
    case Token::Literal:
        return Fold(c) == token.ch;
    // Match handles "*" before it calls this function, as a run has no fixed length.
    case Token::AnyRun:
        break;
    }
    return false;
}

// Matches the whole text against a tokenised pattern.
bool Match(const QString& text, const std::vector<Token>& tokens) {
    // Backtracking over the last "*" only: linear memory, O(text x pattern).
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    const qsizetype n = text.size(), m = qsizetype(tokens.size());
    while (t < n) {
        if (p < m && tokens[std::size_t(p)].kind == Token::AnyRun) {
            starP = p++;
            starT = t;
        } else if (p < m && MatchOne(tokens[std::size_t(p)], text[t])) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            // On a mismatch the last "*" takes one more character and matching resumes just after
            // it. Text "aab" with "*ab" first pairs "a" with "a", fails on the second "a" against
            // "b", then restarts at index 1 and succeeds.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < m && tokens[std::size_t(p)].kind == Token::AnyRun)
        ++p;
    // Once the text is used up, only trailing "*" tokens may remain, since they can match nothing;
    // any other leftover token means failure.
    return p == m;
}

// The placeholder has no quotes, which tells an empty cell from one that really contains the text
// <Blank>.
QString ValuePart(const QString& value) {
    return value.isEmpty() ? QStringLiteral("<Blank>") : QLatin1Char('"') + value + QLatin1Char('"');
}

} // namespace

bool MatchesPattern(const QString& text, const QString& pattern) {
    return Match(text, Tokenize(pattern));
}

QList<int> MatchingRows(const QStringList& cells, const QString& pattern) {
    QList<int> rows;
    // This return comes before tokenising, so a malformed pattern throws only when there are cells
    // to search.
    if (pattern.isEmpty() || cells.isEmpty()) return rows;
    const std::vector<Token> tokens = Tokenize(pattern);
    for (int row = 0; row < cells.size(); ++row)
        if (Match(cells[row].trimmed(), tokens)) rows.append(row);
    return rows;
}

QList<DistinctValue> DistinctValues(const QStringList& cells) {
    QList<DistinctValue> values;
    // Maps each folded text to its index in the result list; an index stays valid when the list
    // grows. Cells "Ab ", "x" and "AB" give "Ab" with 2 and "x" with 1.
    QHash<QString, qsizetype> byFolded;
    for (const QString& cell : cells) {
        const QString value = cell.trimmed();
        const QString folded = value.toCaseFolded();
        const auto found = byFolded.constFind(folded);
        if (found != byFolded.cend()) {
            ++values[*found].Count;
        } else {
            byFolded.insert(folded, values.size());
            values.append({value, 1});
        }
    }
    return values;
}

QString DistinctValuesClipboardText(const QList<DistinctValue>& values) {
    QString text;
    for (const DistinctValue& value : values)
        text += QString::number(value.Count) + QStringLiteral(" x\t") + ValuePart(value.Value) +
                QStringLiteral("\r\n");
    return text;
}

QString DistinctValuesMessageText(const QList<DistinctValue>& values) {
    QString text;
    const qsizetype shown = std::min<qsizetype>(values.size(), MaxDisplayedValues);
    for (qsizetype i = 0; i < shown; ++i) {
        // The last argument lets the text be cut as well as padded: "12 x" gains four spaces,
        // while "1234567 x" loses its "x". The fixed width keeps the tab stops aligned.
        const QString count =
            (QString::number(values[i].Count) + QStringLiteral(" x")).leftJustified(8, u' ', true);
        text += count + QLatin1Char('\t') + ValuePart(values[i].Value) + QStringLiteral("\r\n");
    }
    if (values.size() > MaxDisplayedValues) text += QStringLiteral("\r\nToo many to display; see clipboard.");
    return text;
}

void EnumerateColumnValues(const QStringList& cells) {
    const QString title = QStringLiteral("Distinct values");
    if (cells.isEmpty()) {
        UserInterface().MessageBox(QStringLiteral("Column is empty"), IUserInterface::Buttons::Ok,
                                   IUserInterface::Icon::Information, title);
        return;
    }
    // Both texts come from this one list, so the message and the clipboard agree in order and
    // counts.
    const QList<DistinctValue> values = DistinctValues(cells);
    UserInterface().MessageBox(DistinctValuesMessageText(values), IUserInterface::Buttons::Ok,
                               IUserInterface::Icon::Information, title);
    UserInterface().SetClipboardText(DistinctValuesClipboardText(values));
}

} // namespace mColumnTools
