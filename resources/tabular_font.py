"""tabular_font.py INTER.otf OUT.otf: Inter with its tabular digits as the default ones, renamed "Pelorin Sans".

Live figures must not jitter, and Qt 6.4 cannot switch an OpenType feature on.
"""

import sys

from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1], recalcBBoxes=False, recalcTimestamp=False)
substitutions = font["GSUB"].table
tabular = {}
for feature in substitutions.FeatureList.FeatureRecord:
    if feature.FeatureTag == "tnum":
        for index in feature.Feature.LookupListIndex:
            for table in substitutions.LookupList.Lookup[index].SubTable:
                tabular.update(getattr(table, "ExtSubTable", table).mapping)
# Contextual alternates would turn "->" or "1x2" in outside text into other characters.
del font["GSUB"]
for table in font["cmap"].tables:
    for digit in b"0123456789":
        if digit in table.cmap:
            table.cmap[digit] = tabular.get(table.cmap[digit], table.cmap[digit])
for name in font["name"].names:
    if name.nameID in (1, 3, 4, 6, 16):
        name.string = str(name).replace("Inter", "PelorinSans" if name.nameID == 6 else "Pelorin Sans")
font.save(sys.argv[2])
