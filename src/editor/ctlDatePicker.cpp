#include "editor/ctlDatePicker.h"

#include "model/mConvert.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

ctlDatePicker::ctlDatePicker(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_Check = new QCheckBox(this);
    m_Date = new QDateEdit(this);
    m_Date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_Date->setCalendarPopup(true);
    // No step buttons: the calendar's date edit takes a click in its text
    // for its down button, and a click into the date would move it back a
    // day. The arrow keys and the calendar still change it.
    m_Date->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_Date->setDate(QDate::currentDate());
    m_Date->setEnabled(false);
    layout->addWidget(m_Check);
    layout->addWidget(m_Date, 1);
    connect(m_Check, &QCheckBox::toggled, this, [this](bool on) {
        m_Date->setEnabled(on);
        emit ValueChanged();
    });
    connect(m_Date, &QDateEdit::dateChanged, this, [this] {
        if (m_Check->isChecked()) emit ValueChanged();
    });
}

std::optional<QDate> ctlDatePicker::Value() const {
    if (!m_Check->isChecked()) return std::nullopt;
    return m_Date->date();
}

void ctlDatePicker::setValue(const std::optional<QDate>& value) {
    const bool has = value && value->isValid();
    if (has) m_Date->setDate(*value);
    m_Check->setChecked(has);
    // Without a date the picker shows today's, greyed, so that no date shown
    // before stays behind it.
    if (!has) m_Date->setDate(QDate::currentDate());
    m_Date->setEnabled(has);
}

QString ctlDatePicker::DateText() const {
    const auto value = Value();
    return value ? mConvert::DateText(*value) : QString();
}
