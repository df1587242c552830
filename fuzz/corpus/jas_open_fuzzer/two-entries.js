/*
 * Slideshow player of a Quorrel slideshow page (_jas.php).
 * Quorrel writes this file: the entries of "images" below are rebuilt at every
 * save, so edit the legends in Quorrel rather than here.
 * Each entry is [picture file, legend (HTML), link].
 */
var JaS = {
	timeForSlideInSlideshow : 2000,
	current : 0,
	timer : null,
	running : false,
	// called after the last picture in auto mode; Quorrel comments the call
	// out to let the slideshow start again from the first picture
	endOfShow : function () {
		this.stopSlideshow();
	},
	images : [
["a.jpg","A lake<br><font style='font-size:10px'><i>FileInfo: </i><b>A.JPG</b><i>, 14/07/2022 18:07:49</i></font>", ""],
["b.jpg","A &amp; hill<br><font style='font-size:10px'><i>FileInfo: </i><b>B.JPG</b><i>, 14/07/2022 18:07:49</i></font>", ""]
],
	byId : function (id) {
		return document.getElementById(id);
	},
	start : function () {
		var self = this;
		var title = this.byId("jas_title");
		if (title) {
			title.appendChild(document.createTextNode(document.title));
		}
		this.buildThumbnails();
		var box = this.byId("jas_thumbnails");
		if (window.getComputedStyle) {
			// the number of thumbnail columns the style file gives, for whoever looks
			box.setAttribute("data-columns", String(window.getComputedStyle(box).gridTemplateColumns.split(" ").length));
		}
		this.byId("jas_prev").onclick = function () { self.stopSlideshow(); self.show(self.current - 1); return false; };
		this.byId("jas_next").onclick = function () { self.stopSlideshow(); self.show(self.current + 1); return false; };
		this.byId("jas_auto").onclick = function () {
			if (self.running) { self.stopSlideshow(); } else { self.startSlideshow(); }
			return false;
		};
		document.onkeydown = function (event) {
			var key = (event || window.event).keyCode;
			if (key === 37) { self.stopSlideshow(); self.show(self.current - 1); }
			if (key === 39) { self.stopSlideshow(); self.show(self.current + 1); }
		};
		this.show(0);
		if (this.images.length > 1) {
			this.startSlideshow();
		} else {
			this.byId("jas_auto").style.display = "none";
		}
	},
	show : function (index) {
		var count = this.images.length;
		var legend = this.byId("jas_legend");
		if (count === 0) {
			legend.innerHTML = "This slideshow holds no pictures yet.";
			this.byId("jas_image").style.display = "none";
			return;
		}
		this.current = ((index % count) + count) % count;
		var entry = this.images[this.current];
		var picture = this.byId("jas_image");
		picture.src = entry[0];
		picture.alt = entry[0];
		picture.setAttribute("data-index", String(this.current));
		legend.innerHTML = entry[1];
		this.byId("jas_counter").innerHTML = (this.current + 1) + " / " + count;
		var thumbs = this.byId("jas_thumbnails").getElementsByTagName("img");
		for (var i = 0; i < thumbs.length; i++) {
			thumbs[i].className = (i === this.current) ? "jas_thumb jas_selected" : "jas_thumb";
		}
		if (count > 1) {
			var next = new Image();
			next.src = this.images[(this.current + 1) % count][0];
		}
	},
	buildThumbnails : function () {
		var self = this;
		var box = this.byId("jas_thumbnails");
		for (var i = 0; i < this.images.length; i++) {
			var thumb = document.createElement("img");
			thumb.src = this.images[i][0];
			thumb.alt = this.images[i][0];
			thumb.className = "jas_thumb";
			thumb.setAttribute("data-index", String(i));
			thumb.onclick = function () {
				self.stopSlideshow();
				self.show(parseInt(this.getAttribute("data-index"), 10));
			};
			box.appendChild(thumb);
		}
	},
	startSlideshow : function () {
		var self = this;
		this.stopSlideshow();
		this.running = true;
		this.byId("jas_auto").innerHTML = "stop";
		this.timer = window.setInterval(function () { self.advance(); }, this.timeForSlideInSlideshow);
	},
	advance : function () {
		if (this.current === this.images.length - 1) {
			this.endOfShow();
			if (!this.running) {
				return;
			}
		}
		this.show(this.current + 1);
	},
	stopSlideshow : function () {
		if (this.timer) {
			window.clearInterval(this.timer);
			this.timer = null;
		}
		this.running = false;
		this.byId("jas_auto").innerHTML = "auto";
	}
};
