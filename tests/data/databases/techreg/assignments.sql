-- Assignments for the import tests, one purpose per row. Every site row gets
-- a commissioning row with a complete omnidirectional In-Use set (40 m,
-- horizontal, 1 kW), which the rows below change where they test something.
INSERT INTO [Site/Annex4/RACG] (Station, Area, Site, Frequency, NGR, [Lat/Long], [Site Height], [Comments/Record],
    EmissionDes, UUID, Licence, BBC_OK, Cleared, [Date Added]) VALUES
    -- complete In-Use set, site name stored with a trailing blank
    ('Hilltop FM', 'London', 'Hilltop ', 97.3, 'TQ 300 800', '00W06 21 51N30 42', 120, ' Relay site ',
     '180KF8EHF', '0123456789abcdef0123456789ABCDEF', 'L100', 'Y', NULL, '1999-01-02 00:00:00'),
    -- no In-Use antenna height: Annex 4 set taken
    ('Valley', 'Kent', 'Valley', 98.1, 'TQ 500 500', '00E10 00 51N10 00', NULL, NULL,
     NULL, NULL, 'L200', 'N', '2005-06-07 00:00:00', NULL),
    -- In-Use total power without the horizontal power
    ('Ridge', 'Ridge', 'Ridge', 99, 'SU 100 100', '01W30 00 51N00 00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    -- no valid set at all
    ('Moor', 'Moor', 'Moor', 100, 'SX 600 700', '04W00 00 50N35 00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('ARCHIVE Old Mast', 'Old Mast', 'Old Mast', 101, 'TL 100 100', '00W20 00 52N00 00', NULL, NULL,
     NULL, NULL, 'AB12x', NULL, NULL, NULL),
    ('Harbour', 'Harbour', 'Harbour', 102, 'SZ 600 900', '01W10 00 50N40 00', NULL, NULL,
     NULL, NULL, 'CD34x', NULL, NULL, NULL),
    ('St Mary''s', 'Isle', 'St Mary''s', 103, 'SV 900 100', '06W18 00 49N55 00', NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, NULL),
    -- directional In-Use set
    ('Beacon', 'Beacon', 'Beacon', 104, 'NZ 200 600', '01W40 00 54N55 00', NULL, NULL,
     NULL, NULL, NULL, NULL, NULL, NULL),
    -- the FM band's ends, and just outside
    ('Start', 'Start', 'Start', 87.5, 'SP 100 100', '01W50 00 51N50 00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('Edge', 'Edge', 'Edge', 108, 'SP 200 200', '01W40 00 51N55 00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('Beyond', 'Beyond', 'Beyond', 108.1, 'SP 300 300', '01W30 00 52N00 00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    -- medium wave, in kHz
    ('Medium', 'Medium', 'Medium', 1017, 'SJ 400 400', '02W50 00 53N00 00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('Low Edge', 'Low Edge', 'Low Edge', 526.5, 'SJ 500 500', '02W40 00 53N10 00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('High Edge', 'High Edge', 'High Edge', 1606.5, 'SJ 600 600', '02W30 00 53N20 00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('Below', 'Below', 'Below', 522, 'SJ 700 700', '02W20 00 53N30 00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('Above', 'Above', 'Above', 1611, 'SJ 800 800', '02W10 00 53N40 00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    -- DAB, and above the 230 MHz the import reads
    ('Mux', 'Mux', 'Mux', 225.648, 'NT 200 700', '03W10 00 55N55 00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    ('Too High', 'Too High', 'Too High', 235, 'NT 300 700', '03W00 00 55N56 00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);

INSERT INTO Commissioning (Station, Area, Site, Frequency, NGR, [Number of Tiers], [In-Use VRP HP], [Add Supp 1],
    [In-Use Ae Ht], [In-Use Pol], [In-Use ERP Total], [In-Use ERP HP or MF], [In-Use HRP HP or MF], [In-Use HRP VP])
    SELECT Station, Area, Site, Frequency, NGR, NULL, NULL, NULL, 40, 'HP only', 1, 1, 'Omni', 'Omni'
    FROM [Site/Annex4/RACG];

UPDATE Commissioning SET [Number of Tiers] = 4, [In-Use VRP HP] = -3, [Add Supp 1] = -76,
    [Date of Commissioning] = '2000-03-04 00:00:00', [In-Use Ae Ht] = 45, [In-Use Pol] = 'Mixed',
    [In-Use ERP Total] = 10, [In-Use ERP HP or MF] = 5, [In-Use ERP VP] = 5
    WHERE Station = 'Hilltop FM';

UPDATE Commissioning SET [In-Use Ae Ht] = NULL WHERE Station = 'Valley';
UPDATE [Site/Annex4/RACG] SET [An4 Ae Ht] = 30, [An4 Pol] = 'HP only', [An4 ERP Tot] = 2, [An4 ERP HP or MF] = 2,
    [An4 HRP HP or MF] = 'Omni', [An4 HRP VP] = 'Omni', [DTI Ae Ht] = 35, [DTI Pol] = 'HP only', DTIERPTot = 3,
    [DTI ERP HP or MF] = 3
    WHERE Station = 'Valley';

UPDATE Commissioning SET [In-Use Ae Ht] = 50, [In-Use Pol] = 'hp ONLY', [In-Use ERP Total] = 4,
    [In-Use ERP HP or MF] = NULL
    WHERE Station = 'Ridge';

UPDATE Commissioning SET [In-Use Ae Ht] = NULL WHERE Station = 'Moor';
UPDATE [Site/Annex4/RACG] SET [An4 Ae Ht] = 30, [DTI Ae Ht] = 30, [DTI Pol] = 'Diagonal', DTIERPTot = 1
    WHERE Station = 'Moor';

UPDATE Commissioning SET [In-Use HRP HP or MF] = 'Dir', INUHP9 = 10, INUHP18 = 20
    WHERE Station = 'Beacon';

UPDATE Commissioning SET [In-Use Ae Ht] = 60, [In-Use Pol] = NULL, [In-Use ERP Total] = NULL,
    [In-Use ERP HP or MF] = 2
    WHERE Station = 'Medium';
