#!/usr/bin/python3
"""Writes a report specification (.rpt) over the given drawings.

write_spec.py RPT_PATH SUMMARY_FILE DATA_SOURCE FEATURE_TABLES DRAWING...

FEATURE_TABLES are the standard's feature tables, separated by commas."""
import sys
from xml.sax.saxutils import escape, quoteattr

path, summary, data_source, table_list, *drawings = sys.argv[1:]
files = "\n".join(f"    <file path={quoteattr(d)}/>" for d in drawings)
tables = "\n".join(f"      <table name={quoteattr(t)}/>" for t in table_list.split(","))
text = f"""<?xml version="1.0"?>
<normwright-report>
  <version>7.7</version>
  <standard>
    <branding useForStandard="no" skipIfNotPresent="no"/>
    <database type="name">{escape(data_source)}</database>
    <feature-tables>
{tables}
    </feature-tables>
  </standard>
  <files>
{files}
  </files>
  <results>
    <summaryfile>{escape(summary)}</summaryfile>
    <watermark-status/>
    <branding-status/>
    <conform-statistics/>
  </results>
  <ScanType codes="0,1,3,6,7,8,9"/>
  <AcadSysVarChecking checksysvar="0" sysvarlist=""/>
</normwright-report>
"""
# File names are bytes: one that is not UTF-8 keeps its bytes (Python holds them as surrogates).
with open(path, "w", encoding="utf-8", errors="surrogateescape") as out:
    out.write(text)
