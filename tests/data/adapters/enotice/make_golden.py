#!/usr/bin/env python3
# Writes golden_t01.txt, the file expected from the eNotice writer for the
# records built in tests/adapters/files/tst_enotice.cpp (golden test), written
# at 2021-03-04 15:04:05 by HOST\planner from /data/plans/north.cvr for the
# administration G. Run: python3 make_golden.py
lines = [
    "##Created from: Corvadine V1.05##",
    "##using: north.cvr##",
    "##by: HOST\\planner##",
    "##on: 3/4/21 3:04:05 PM##",
    "<HEAD>",
    "t_d_sent = 2021-03-04",
    "t_adm = G",
    "t_email_addr = planner@example.org",
    "</HEAD>",
]

# ID:0, Published with a plan master record: a MODIFY notice.
lines += [
    "##ID:0##",
    "<NOTICE>",
    "t_notice_type = T01",
    "t_d_adm_ntc = 2021-02-01",
    "t_fragment = GE84",
    "t_action = MODIFY",
    "t_addr_code = A",
    "t_trg_adm_ref_id = ##TBD##",
    "t_adm_ref_id = HT-1",
    "t_freq_assgn = 98.1",
    "t_trg_freq_assgn = ##TBD##",
    "t_bdwdth = 300",
    "t_ctry = G",
    "t_site_name = Hilltop",
    "t_long = -0011545",
    "t_lat = +513020",
    "t_trg_long = ##TBD##",
    "t_trg_lat = ##TBD##",
    "t_polar = H",
    "t_erp_h_dbw = 30.5",
    "t_ant_dir = D",
    "t_tran_sys = 1",
    "t_hgt_agl = 45",
    "t_site_alt = 210",
    "t_eff_hgt_max = 134",
    "t_remarks = Line one  A &amp; B",
    "t_d_inuse = 2020-06-15",
    "<COORD>",
    "t_adm = F",
    "t_adm = D",
    "</COORD>",
    "<ANT_HGT>",
]
# Heights 100 + i for i = 0..34; the element of 350 degrees is unset.
lines += ["t_eff_hgt@azm%d = %d" % (10 * i, 100 + i) for i in range(35)]
lines += ["</ANT_HGT>", "<ANT_DIAGR_H>"]
hrph = {8: 3.0, 9: 6.5, 10: 3.0}
lines += ["t_attn@azm%d = %.1f" % (10 * i, hrph.get(i, 0.0)) for i in range(36)]
lines += ["</ANT_DIAGR_H>", "</NOTICE>"]

# ID:2, Notified, mixed polarisation, heights unset: a CONFORM notice.
lines += [
    "##ID:2##",
    "<NOTICE>",
    "t_notice_type = T01",
    "t_fragment = NTFD_RR",
    "t_plan = GE84",
    "t_action = CONFORM",
    "t_addr_code = A",
    "t_plan_adm_ref_id = ##TBD##",
    "t_freq_assgn = 87.5",
    "t_bdwdth = 300",
    "t_ctry = F",
    "t_site_name = Bord",
    "t_long = +1511200",
    "t_lat = -334500",
    "t_polar = M",
    "t_erp_h_dbw = 27",
    "t_erp_v_dbw = 24.3",
    "t_ant_dir = D",
    "t_tran_sys = ",
    "<ANT_DIAGR_V>",
]
lines += ["t_attn@azm%d = %.1f" % (10 * i, i * 0.5) for i in range(36)]
lines += ["</ANT_DIAGR_V>", "<ANT_DIAGR_H>"]
lines += ["t_attn@azm%d = %.1f" % (10 * i, (i % 6) * 2.0) for i in range(36)]
lines += ["</ANT_DIAGR_H>", "</NOTICE>"]

# ID:4, Suppressed at 108 MHz, not directional.
lines += [
    "##ID:4##",
    "<NOTICE>",
    "t_notice_type = T01",
    "t_fragment = GE84",
    "t_action = SUPPRESS",
    "t_addr_code = A",
    "t_freq_assgn = 108.0",
    "t_bdwdth = 200",
    "t_ctry = HOL",
    "t_site_name = Lopik",
    "t_long = +0045500",
    "t_lat = +520000",
    "t_polar = V",
    "t_erp_v_dbw = 31",
    "t_ant_dir = ND",
    "t_tran_sys = 4",
    "t_hgt_agl = 150",
    "t_site_alt = 0",
    "</NOTICE>",
]

lines += ["<TAIL>", "t_num_notices = 3", "</TAIL>"]

with open("golden_t01.txt", "wb") as f:
    f.write("".join(line + "\r\n" for line in lines).encode("cp1252"))
