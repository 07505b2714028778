"""Bar patterns drawn by Quillmark's two barcode fonts.

Patterns are strings of module widths, starting with a bar for Code 128 and with a space
for the EAN number sets of the left half (the usual way the standards tabulate them).
"""

# ISO/IEC 15420 (EAN/UPC), number set A: the odd-parity left-half digits, written as
# space, bar, space, bar widths (7 modules each).
EAN_SET_A = {
    0: "3211", 1: "2221", 2: "2122", 3: "1411", 4: "1132",
    5: "1231", 6: "1114", 7: "1312", 8: "1213", 9: "3112",
}

# ISO/IEC 15420, number set B: the even-parity left-half digits. Each is number set C
# read backwards, still space first.
EAN_SET_B = {
    0: "1123", 1: "1222", 2: "2212", 3: "1141", 4: "2311",
    5: "1321", 6: "4111", 7: "2131", 8: "3121", 9: "2113",
}

# ISO/IEC 15420, number set C: the right-half digits, bar, space, bar, space widths.
EAN_SET_C = {
    0: "3211", 1: "2221", 2: "2122", 3: "1411", 4: "1132",
    5: "1231", 6: "1114", 7: "1312", 8: "1213", 9: "3112",
}

# ISO/IEC 15420 auxiliary patterns.
EAN_NORMAL_GUARD = "111"    # bar, space, bar
EAN_CENTRE_GUARD = "11111"  # space, bar, space, bar, space

# ISO/IEC 15417 (Code 128), symbol character widths for values 0 to 106 as bar, space,
# bar, space, bar, space (the stop character adds a final bar). Every character is 11
# modules wide, the stop 13.
CODE128 = [
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  # 0
    "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222",  # 8
    "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131",  # 16
    "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321",  # 24
    "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",  # 32
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121",  # 40
    "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321",  # 48
    "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224",  # 56
    "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",  # 64
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  # 72
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",  # 80
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  # 88
    "114311", "411113", "411311", "113141", "114131", "311141", "411131", "211412",  # 96
    "211214", "211232", "2331112",                                                   # 104
]
CODE128_START_VALUES = (103, 104, 105)
CODE128_STOP_VALUE = 106


def _check():
    for table in (EAN_SET_A, EAN_SET_B, EAN_SET_C):
        assert sorted(table) == list(range(10))
        assert all(sum(map(int, p)) == 7 and len(p) == 4 for p in table.values())
    # Set B is set C reversed; set A is set C with bars and spaces exchanged, which with
    # the space-first convention is the same width string.
    assert all(EAN_SET_B[d] == EAN_SET_C[d][::-1] for d in range(10))
    assert EAN_SET_A == EAN_SET_C
    assert len(CODE128) == 107
    assert all(sum(map(int, p)) == 11 and len(p) == 6 for p in CODE128[:106])
    assert sum(map(int, CODE128[106])) == 13
    assert len(set(CODE128)) == 107


_check()
