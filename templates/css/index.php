<?php
// Visitors who open the folder see the slideshow.
header('Location: _jas.php', true, 302);
exit;
