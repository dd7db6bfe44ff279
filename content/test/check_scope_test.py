"""The channel-scope check on the built area and on copies of it broken in
known ways: the built area has no finding, each broken copy the one it was
broken for.

    python3 -m content.test.check_scope_test SYSTEM_FOLDER
"""

import sys

from content.test import check_built_and_broken

# (what is broken, file, text replaced, its replacement, a part of the finding)
FAULTS = [
    ("a bank the group lacks", "baytypes.xml", "<ChannelBank>Dazedazo C</ChannelBank>",
     "<ChannelBank>Dazedazo Q</ChannelBank>", "names the bank 'Dazedazo Q' that the group 'Dazedazo' lacks"),
    ("a bay of no type", "bays_Ke1.xml", "<Type>RovudivadoKe1</Type>", "<Type>RovudivadoKe2</Type>",
     "Ke1: the bay 'Rovudivado 1' names the bay type 'RovudivadoKe2'"),
    ("a switch without status attribute", "scope.xml", "<Attribute>TRIM</Attribute>",
     "<Attribute>TRIMM</Attribute>", "'Input Input TRIMM' is no 'Snapshot Scope' status attribute"),
    ("a hand edit", "scope.xml", "<Name>MISC</Name>", "<Name>MISC </Name>", "scope.xml differs from what"),
]


def main(argv):
    return check_built_and_broken("check_scope", "scope", argv[1], FAULTS)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
