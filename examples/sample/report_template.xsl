<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/">
    <html>
      <head>
        <title>财务分析报告</title>
        <style>
          body { font-family: 宋体, serif; font-size: 14px; margin: 24px 48px; }
          table { border-collapse: collapse; margin: 8px 0; }
          td { padding: 2px 8px; text-align: right; }
          td:first-child { text-align: left; }
          .report-header p { margin: 2px 0; }
          /* A narrative breaks its paragraphs with CR LF; the page shows
             each on a line of its own. */
          .narrative { white-space: pre-line; }
        </style>
      </head>
      <body>
        <h1>财务分析报告</h1>
        <div class="report-header">
          <xsl:for-each select="ANALYSEREPORT/REPORTHEADER/*">
            <p><xsl:value-of select="."/></p>
          </xsl:for-each>
        </div>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="REPORTCONTENTTITLE">
    <h4><xsl:value-of select="."/></h4>
  </xsl:template>

  <xsl:template match="ONEOFREPORT">
    <p class="introduction"><xsl:value-of select="."/></p>
  </xsl:template>

  <xsl:template match="THIRDOFREPORT">
    <p class="narrative"><xsl:value-of select="."/></p>
  </xsl:template>

  <!-- Every cell element of a table row is one cell of the HTML row. -->
  <xsl:template match="SECONDOFREPORT/*">
    <td><xsl:value-of select="."/></td>
  </xsl:template>

  <!-- A doctype puts browsers in standards mode: a page without one renders
       in quirks mode. XSLT names the doctype by a system id, and
       "about:legacy-compat" is the one HTML provides for that (libxslt
       writes it as the short HTML doctype). -->
  <xsl:output method="html" encoding="UTF-8" indent="no" doctype-system="about:legacy-compat"/>
</xsl:stylesheet>
