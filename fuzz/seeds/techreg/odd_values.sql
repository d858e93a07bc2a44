INSERT INTO [Site/Annex4/RACG] (Station, Area, Site, Frequency, NGR, [Lat/Long], [Site Height], UUID, Cleared, [Date Added])
    VALUES ('A''b', 'x', ' A ', '97.3', 'ci 123 456', 'xxWyy', 'high', NULL, 'soon', 'yesterday');
INSERT INTO Commissioning (Station, Area, Site, Frequency, NGR, [Number of Tiers], [In-Use Ae Ht], [In-Use Pol],
    [In-Use ERP Total], [In-Use HRP VP], INUVP3)
    VALUES ('A''b', 'x', ' A ', 97.3, 'ci 123 456', 1e12, -5, 'VP only', 0, 'DIR', 1e308);
INSERT INTO [Site/Annex4/RACG] (Station, Area, Site, Frequency, NGR, [Lat/Long]) VALUES ('B', 'B', 'B', 9e999, 'N', '');
