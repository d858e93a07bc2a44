#pragma once

#include <QString>

#include <memory>

// One administration with which an assignment is coordinated, with the state
// of that coordination.
class cCoordinatedCountry {
public:
    cCoordinatedCountry() = default;

    // A new item with the same key, country and flags.
    std::unique_ptr<cCoordinatedCountry> Clone() const;

    const QString& Key() const { return m_Key; }
    void setKey(const QString& value) { m_Key = value; }
    const QString& Country() const { return m_Country; }
    // Stores the text before the first "=" when that "=" stands after the first
    // character, otherwise the first three characters ("F=A" stores "F").
    void setCountry(const QString& value);
    bool CoordinationPending() const { return m_CoordinationPending; }
    void setCoordinationPending(bool value) { m_CoordinationPending = value; }
    bool CoordinationRejected() const { return m_CoordinationRejected; }
    void setCoordinationRejected(bool value) { m_CoordinationRejected = value; }

    // Clears both flags, then sets the rejected flag for exactly "R" or the
    // pending flag for exactly "P".
    void SetStatus(const QString& sStatus);
    // Code, name from the ITU country table and the coordination state; empty
    // when the code is not in the table.
    QString GetLabel() const;
    // "R" when rejected, else "P" when pending, else "A".
    QString GetStatus() const;

private:
    QString m_Key;
    QString m_Country;
    bool m_CoordinationPending = false;
    bool m_CoordinationRejected = false;
};
