#pragma once

#include <QString>

#include <unordered_map>
#include <vector>

class IAssignmentList;
class cBCStation;
class cBCStations;

// The neighbouring recorded plan entries of each record of another source,
// written into its auxiliary text.
namespace mNeighbours {

// The records whose rounded separation from a point is within a radius, found
// through a grid of earth-centred cells; the same records, in the same
// order, as measuring every one of them.
class cNeighbourIndex {
public:
    // Indexes the records; they must outlive the index.
    cNeighbourIndex(const std::vector<cBCStation*>& stations, double RadiusKm);
    // Positions (into the records given) of those whose separation from the
    // station, in metres / 1000 + 0.5 with the whole part taken, is not
    // greater than the radius, ascending, with their separations in metres.
    std::vector<std::pair<int, double>> Within(cBCStation& station) const;
    // The same, in no particular order, into a vector that the caller keeps
    // between calls.
    void Within(cBCStation& station, std::vector<std::pair<int, double>>& found) const;
    // The grid cell of the station's position: stations taken in the order
    // of their cells find their neighbours in memory that is still at hand.
    long long Cell(cBCStation& station) const;

private:
    struct Point {
        double X, Y, Z;
        int Position;
    };
    struct Range {
        int Begin, End;
    };
    static long long CellKey(long long ix, long long iy, long long iz);
    std::vector<Point> m_Points; // in cell order, each cell's points side by side
    std::unordered_map<long long, Range> m_Cells;
    double m_RadiusKm = 0;
    double m_CellSize = 1;
};

// The channel label as the summary writes it: the channel name, or the
// frequency as a general number when there is none; an E-channel such as E5
// loses its "E".
QString ChannelLabel(const cBCStation& station);

// Writes the summary into every record whose source is not BRIFIC and
// redraws its row; neighbours are the recorded BRIFIC records within the
// radius (whole kilometres), at most the ten nearest. Returns the number of
// records updated.
int UpdateNeighbourAuxiliary(cBCStations& stations, IAssignmentList& list, double RadiusKm);

// The menu command: asks for the radius (50 km unless changed) and updates;
// an empty answer or one that is not a number changes nothing.
void ComputeNeighbourAuxiliary(cBCStations& stations, IAssignmentList& list);

} // namespace mNeighbours
