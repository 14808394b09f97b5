# sarvelina-solve's test scripts read the outputs with Python's csv and json,
# check the JSON against its schema, and its small-signal figures against ngspice.
PACKAGES += python3 python3-jsonschema ngspice
