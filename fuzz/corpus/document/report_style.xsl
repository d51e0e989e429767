<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/">
    <html>
      <head>
        <title>财务分析报告</title>
      </head>
      <body>
        <h1>财务分析报告</h1>
        <xsl:for-each select="ANALYSEREPORT/*[1]">
          <p><xsl:value-of select="ANALYSECOMPANY"/><xsl:text>  </xsl:text><xsl:value-of select="ANALYSEPERIOD"/></p>
          <p><xsl:value-of select="COMPAREOBJECT"/><xsl:text>  </xsl:text><xsl:value-of select="COMPARESTANDARD"/></p>
          <p><xsl:value-of select="ANALYSETEMPLATEID"/></p>
          <p><xsl:value-of select="ANALYSETARGET"/></p>
          <p><xsl:value-of select="GENERALTIME"/></p>
        </xsl:for-each>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="REPORTCONTENTTITLE">
    <h3><xsl:value-of select="."/></h3>
  </xsl:template>

  <xsl:template match="ONEOFREPORT">
    <xsl:value-of select="."/>
  </xsl:template>

  <xsl:template match="THIRDOFREPORT">
    <xsl:value-of select="."/>
  </xsl:template>

  <!-- Every cell element of a table row is one cell of the HTML row. -->
  <xsl:template match="SECONDOFREPORT/*">
    <TD><xsl:value-of select="."/></TD>
  </xsl:template>

  <xsl:output method="html" encoding="UTF-8" indent="no"/>
</xsl:stylesheet>
