# sarvelina-solve's test scripts read the outputs with Python's csv and json,
# check the JSON against its schema, its small-signal figures against ngspice,
# and its PDFs with poppler's tools; its pictures are drawn with cairo in the
# DejaVu faces.
PACKAGES += python3 python3-jsonschema ngspice libcairo2-dev fonts-dejavu-core poppler-utils
