<!DOCTYPE html>
<html lang="en">
<head>
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Type" content="text/html; charset=UTF-8">
<title>Summer</title>
<meta name="generator" content="Quorrel">
<style type="text/css">
@import url("_layout/jas_3-col.css")
</style>
<link rel="stylesheet" href="_layout/fonts.css" type="text/css">
<!--[if lt IE 9]><link rel="stylesheet" href="_layout/ie.css" type="text/css">
<![endif]-->
<link rel="icon" href="../../_shared/favicon.ico" type="image/ico">
</head>
<body style="font-family:Verdana">
<!--Img=gradient.jpg-->
<!--Bgr=background_gradient.jpg-->
<div id="wrapper">
<h1 id="jas_title"></h1>
<div id="jas_subtitle">
By the lake
</div>
<div id="jas_copyright">
© Ann
</div>
<div id="jas_thumbnails"></div>
<div id="jas_stage">
<img id="jas_image" src="" alt="">
</div>
<div id="jas_legend"></div>
<div id="jas_navigation">
<a href="#" id="jas_prev" title="Previous picture">&laquo; previous</a>
<a href="#" id="jas_next" title="Next picture">next &raquo;</a>
<span id="jas_counter"></span>
</div>
<a href="#" id="jas_auto" title="Show the pictures one after another">stop</a>
</div>
<noscript><p id="jas_noscript">This slideshow needs JavaScript.</p></noscript>
<script src="_jas.js"></script>
<script>JaS.start();</script>
</body>
</html>
