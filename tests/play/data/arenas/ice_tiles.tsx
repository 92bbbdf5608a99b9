<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="ice_tiles" tilewidth="32" tileheight="32" tilecount="27" columns="8">
 <image source="ice_tiles.png" width="256" height="128"/>
 <tile id="0">
  <properties>
   <property name="AudioMsg" value="snow"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="AudioMsg" value="snow"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="AudioMsg" value="snow"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="AudioMsg" value="snow"/>
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="AudioMsg" value="stone"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="AudioMsg" value="stone"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="AudioMsg" value="stone"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="AudioMsg" value="stone"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="AudioMsg" value="stone"/>
  </properties>
 </tile>
 <tile id="9">
  <properties>
   <property name="AudioMsg" value="stone"/>
  </properties>
 </tile>
 <tile id="10">
  <properties>
   <property name="AudioMsg" value="stone"/>
  </properties>
 </tile>
 <tile id="11">
  <properties>
   <property name="AudioMsg" value="stone"/>
  </properties>
 </tile>
 <tile id="12">
  <properties>
   <property name="AudioMsg" value="ice"/>
  </properties>
 </tile>
 <tile id="13">
  <properties>
   <property name="AudioMsg" value="ice"/>
  </properties>
 </tile>
 <tile id="14">
  <properties>
   <property name="AudioMsg" value="ice"/>
  </properties>
 </tile>
 <tile id="15">
  <properties>
   <property name="AudioMsg" value="ice"/>
  </properties>
 </tile>
 <tile id="16">
  <properties>
   <property name="AudioMsg" value="ice"/>
  </properties>
 </tile>
 <tile id="17">
  <properties>
   <property name="AudioMsg" value="ice"/>
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="AudioMsg" value="ice"/>
  </properties>
 </tile>
 <tile id="19">
  <properties>
   <property name="decor" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="decor" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="decor" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="decor" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="decor" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="24">
  <properties>
   <property name="decor" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="25">
  <properties>
   <property name="decor" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="26">
  <properties>
   <property name="meta" type="bool" value="true"/>
  </properties>
 </tile>
</tileset>
