#pragma once

#include "model/mConvert.h"

#include <QList>
#include <QString>

#include <optional>

// One antenna radiation pattern: points of an angle in degrees and a loss in
// dB below the maximum (0 the maximum, larger is weaker), with a stored
// reference pattern for comparison. Free of widgets; AntennaPlot shows it.
class cAntennaPattern {
public:
    // The loss of an angle where the pattern gives none.
    static constexpr double NoValue = -9999;

    struct Point {
        double Angle = 0; // degrees, as given (not normalised)
        double Loss = 0;  // dB
        bool operator==(const Point&) const = default;
    };

    const QList<Point>& Elements() const { return m_Elements; }
    qint32 NumberElements() const { return qint32(m_Elements.size()); }
    void setElements(QList<Point> points) { m_Elements = std::move(points); }
    void ClearElements() { m_Elements.clear(); }
    // Appends one point; an angle that is not AcceptableAngle is refused (false).
    bool AddElement(double Angle, double Loss);

    // Sorts the points by ascending angle (Shell sort with the gaps 1, 4, 13, ...).
    void OrderElements();

    // The loss at Angle, NoValue where the pattern gives none. Angles below the
    // first point wrap into 0..360, angles above 180 and the last point into
    // -180..180; there is no wrap from the last point back to the first.
    // Interpolate: linear between the neighbours, else the nearer one (the
    // midpoint takes the lower).
    double GetLoss(double Angle, bool Interpolate) const;

    // "[" and the losses at 0, 10, ..., 350 joined by Separator, then "]";
    // empty when the pattern gives nothing at 0.
    QString value(const QString& Separator, int LossDecimalPlaces, bool Interpolate) const;

    // Subtracts the smallest loss (at most 9999) from every loss.
    void NormaliseElements();
    // Negates every loss.
    void InvertElements();

    // The reference: the points turned to drawing angles by Direction
    // (Plane 1 horizontal: Direction + angle; 0 vertical: -Direction - angle).
    // Nothing changes with fewer than 2 points.
    void CopyElementsToReference(double Direction, qint32 Plane);
    const QList<Point>& Reference() const { return m_Reference; }
    qint32 NumberReference() const { return qint32(m_Reference.size()); }
    QString ReferenceTitle() const { return m_ReferenceTitle; }
    void setReferenceTitle(const QString& title) { m_ReferenceTitle = title; }
    void ClearReference() { m_Reference.clear(); }

    // True for a finite angle within -360..720, the angles a pattern keeps.
    static bool AcceptableAngle(double Angle);

    // The edit-list text of points: one line a point, angle (whole degrees),
    // TAB, loss with LossDecimalPlaces decimals, lines joined by "\n".
    static QString EditText(const QList<Point>& points, int LossDecimalPlaces);
    static QString FormatLoss(double Loss, int LossDecimalPlaces);
    // The typed text as the edit list keeps it: runs of blanks become one TAB,
    // every character but digits, ".", ",", "-", "+", TAB, CR, LF and an "e"
    // or "E" after a digit or "." is dropped.
    static QString FilterEditText(QStringView text);
    // True for a text the filter keeps whole: it drops no character (blanks
    // still become tabs, and CR LF becomes LF).
    static bool KeepsWholeText(QStringView text);
    // The points of an edit-list text in line order (the points of its
    // EditLines). No value for a text of fewer than two lines or without a
    // point.
    static std::optional<QList<Point>> ParseEditText(QStringView text);

    // A field of an edit-list line, read as the number boxes read a text
    // ("," or "." as the decimal sign, an exponent); its value is 0 where it
    // holds no number.
    static mConvert::TypedNumber ReadField(QStringView field);
    // A line of an edit-list text that gives a point: lines of fewer than
    // two TAB-separated fields and lines with a refused angle give none.
    struct EditLine {
        int Number = 0; // from 1
        Point Read;     // the angle and loss it gives
        // The line before it whose angle gives the same bearing (angles a
        // turn apart are one), 0 for none.
        int Repeats = 0;
    };
    static QList<EditLine> EditLines(QStringView text);
    // The bearing of an angle, 0 to below 360 (angles a turn apart are one).
    static double Bearing(double angle);

private:
    QList<Point> m_Elements;
    QList<Point> m_Reference;
    QString m_ReferenceTitle;
};
