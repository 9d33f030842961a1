// Page build helper: keeps chosen self-contained packages inside the one script, but leaves their
// code unparsed and unevaluated until the page first uses them. Each package is bundled on its own
// and stored in the script as the text of a classic script; the page's imports of it become calls
// of a loader that, at the first call, writes that text into the page as an inline script (which
// runs as it is inserted) and hands back the package's namespace every time after. The page's
// policy allows no eval: it lets the inserted script run by its hash, which the loader carries in a
// comment that the embedding step reads (`insertedScriptMarker`). The page's sources keep plain
// static imports, so tests run them as written.
//
// Only packages that import nothing the rest of the page imports can be deferred so: a shared
// module would be bundled twice and exist twice at run time. The build fails when one does.

import { createHash } from "node:crypto";
import { asciiOnly } from "./ascii-script.js";

const PREFIX = "\0corvantis-deferred:";
// The nested build's entry; Vite makes it a path below the root before resolving it.
const ENTRY_FILE = "corvantis-deferred-entry.js";
const ENTRY = "\0corvantis-deferred-entry";

// Every node below `node`, with its parent, depth first.
function walk(node, visit, parent = null) {
  if (!node || typeof node.type !== "string") return;
  visit(node, parent);
  for (const key of Object.keys(node)) {
    if (key === "parent") continue;
    const value = node[key];
    if (Array.isArray(value))
      value.forEach((child) => walk(child, visit, node));
    else if (value && typeof value.type === "string") walk(value, visit, node);
  }
}

// Names bound by a declaration pattern (`a`, `{ a, b: [c] }`, `...d`, `e = 1`).
function patternNames(pattern, out = []) {
  if (!pattern) return out;
  switch (pattern.type) {
    case "Identifier":
      out.push(pattern.name);
      break;
    case "ObjectPattern":
      pattern.properties.forEach((p) =>
        patternNames(p.type === "RestElement" ? p.argument : p.value, out),
      );
      break;
    case "ArrayPattern":
      pattern.elements.forEach((e) => patternNames(e, out));
      break;
    case "RestElement":
      patternNames(pattern.argument, out);
      break;
    case "AssignmentPattern":
      patternNames(pattern.left, out);
      break;
    default:
      break;
  }
  return out;
}

// Every name the module binds anywhere other than in its import declarations.
function localBindings(ast) {
  const names = new Set();
  walk(ast, (node) => {
    if (node.type === "VariableDeclarator")
      patternNames(node.id).forEach((n) => names.add(n));
    if (/Function/.test(node.type)) {
      if (node.id) names.add(node.id.name);
      node.params.forEach((p) => patternNames(p).forEach((n) => names.add(n)));
    }
    if (/^Class/.test(node.type) && node.id) names.add(node.id.name);
    if (node.type === "CatchClause")
      patternNames(node.param).forEach((n) => names.add(n));
  });
  return names;
}

// Whether an identifier node stands for a variable here (not a property name, key or label).
function isReference(node, parent) {
  if (!parent) return true;
  switch (parent.type) {
    case "MemberExpression":
      return parent.object === node || parent.computed;
    case "Property":
    case "MethodDefinition":
    case "PropertyDefinition":
      return parent.value === node || parent.computed;
    case "LabeledStatement":
    case "BreakStatement":
    case "ContinueStatement":
    case "ImportSpecifier":
    case "ImportDefaultSpecifier":
    case "ImportNamespaceSpecifier":
      return false;
    default:
      return true;
  }
}

function loaderName(pkg) {
  return `__deferred_${pkg.replace(/[^A-Za-z0-9_$]/g, "_")}`;
}

// Rewrites one page module: imports of deferred packages become loader calls. Gives the new code,
// or null when the module imports none of them.
export function rewriteImports(code, ast, exportsOf, fail) {
  const packages = Object.keys(exportsOf);
  const edits = [];
  const replacement = new Map(); // local name -> expression
  const namespaces = new Map(); // local name of a namespace import -> its package
  const used = new Set();
  for (const node of ast.body) {
    if (
      (node.type === "ExportNamedDeclaration" ||
        node.type === "ExportAllDeclaration") &&
      packages.includes(node.source?.value)
    ) {
      fail(
        `re-exporting the deferred package "${node.source.value}" is not supported; import it instead`,
      );
    }
    if (
      node.type !== "ImportDeclaration" ||
      !packages.includes(node.source.value)
    )
      continue;
    const call = `${loaderName(node.source.value)}()`;
    used.add(node.source.value);
    const allowed = exportsOf[node.source.value];
    for (const s of node.specifiers) {
      if (s.type === "ImportNamespaceSpecifier") {
        replacement.set(s.local.name, call);
        namespaces.set(s.local.name, node.source.value);
      } else {
        const imported =
          s.type === "ImportDefaultSpecifier"
            ? "default"
            : (s.imported.name ?? s.imported.value);
        if (!allowed.includes(imported))
          fail(
            `"${imported}" of the deferred package "${node.source.value}" is not in its list`,
          );
        replacement.set(s.local.name, `(0, ${call}.${imported})`);
      }
    }
    edits.push([node.start, node.end, ""]);
  }
  walk(ast, (node) => {
    if (
      node.type === "ImportExpression" &&
      packages.includes(node.source?.value)
    ) {
      used.add(node.source.value);
      edits.push([
        node.start,
        node.end,
        `Promise.resolve().then(${loaderName(node.source.value)})`,
      ]);
    }
  });
  if (used.size === 0) return null;

  const shadowed = [...replacement.keys()].filter((n) =>
    localBindings(ast).has(n),
  );
  if (shadowed.length)
    fail(
      `a deferred package's import is also declared locally: ${shadowed.join(", ")}`,
    );
  walk(ast, (node, parent) => {
    if (node.type !== "Identifier" || !replacement.has(node.name)) return;
    if (
      parent?.type === "ExportSpecifier" ||
      parent?.type === "ExportDefaultDeclaration"
    ) {
      fail(`the deferred import "${node.name}" is exported again`);
    }
    const pkg = namespaces.get(node.name);
    if (pkg && isReference(node, parent)) {
      const member =
        parent?.type === "MemberExpression" &&
        parent.object === node &&
        !parent.computed;
      if (!member || !exportsOf[pkg].includes(parent.property.name)) {
        fail(
          `the deferred package "${pkg}" may be used only through its listed members (${exportsOf[pkg].join(", ")})`,
        );
      }
    }
    if (
      parent?.type === "Property" &&
      parent.shorthand &&
      parent.value === node
    ) {
      edits.push([
        parent.start,
        parent.end,
        `${node.name}: ${replacement.get(node.name)}`,
      ]);
    } else if (
      isReference(node, parent) &&
      !(parent?.type === "Property" && parent.shorthand)
    ) {
      edits.push([node.start, node.end, replacement.get(node.name)]);
    }
  });

  let out = code;
  for (const [start, end, text] of edits.sort((a, b) => b[0] - a[0])) {
    out = out.slice(0, start) + text + out.slice(end);
  }
  const head = [...used].map(
    (pkg) => `import ${loaderName(pkg)} from ${JSON.stringify(PREFIX + pkg)};`,
  );
  return `${head.join("\n")}\n${out}`;
}

// The comment that names an inserted script's hash for the page's policy; the embedding step
// collects every such hash from the bundle (shell::inserted_script_hashes).
export function insertedScriptMarker(text) {
  const digest = createHash("sha256").update(text, "utf8").digest("base64");
  return `/*! corvantis-inserted-script 'sha256-${digest}' */`;
}

// The loader module of one package around its separately bundled code, an IIFE that assigns an
// object of the package's listed exports to `__deferredNamespace`. The script it inserts keeps
// that name to itself and leaves the namespace on its own element.
export function loaderModule(bundled) {
  const text = `(function(){${bundled}\ndocument.currentScript.deferredNamespace=__deferredNamespace})();`;
  return [
    insertedScriptMarker(text),
    `const source = ${JSON.stringify(text)};`,
    "let namespace;",
    "export default function load() {",
    "  if (namespace === undefined) {",
    "    const script = document.createElement('script');",
    "    script.textContent = source;",
    "    document.head.append(script);",
    "    script.remove();",
    "    namespace = script.deferredNamespace;",
    "    if (namespace === undefined) throw new Error('the page refused a deferred package');",
    "  }",
    "  return namespace;",
    "}",
    "",
  ].join("\n");
}

// `packages` maps each deferred package to the exports the page uses of it (only those are kept);
// `build` is Vite's build function; `root` the page's folder, from which the packages resolve;
// `ascii` writes the packages' text in ASCII only, as the bundle is (see ascii-script.js).
export function deferPackages({ packages, build, root, ascii = true }) {
  const names = Object.keys(packages);
  return {
    name: "corvantis-defer-packages",
    apply: "build",
    resolveId(id) {
      return id.startsWith(PREFIX) ? id : null;
    },
    async load(id) {
      if (!id.startsWith(PREFIX)) return null;
      const pkg = id.slice(PREFIX.length);
      const [output] = await build({
        configFile: false,
        root,
        logLevel: "warn",
        publicDir: false,
        plugins: [
          {
            name: "corvantis-deferred-entry",
            resolveId: (source) =>
              source.endsWith(`/${ENTRY_FILE}`) ? ENTRY : null,
            load: (source) =>
              source === ENTRY
                ? `export { ${packages[pkg].join(", ")} } from ${JSON.stringify(pkg)};\n`
                : null,
          },
        ],
        build: {
          write: false,
          // Stored as text, the code is minified here: the page's minifier leaves strings alone.
          minify: true,
          sourcemap: false,
          lib: {
            entry: ENTRY_FILE,
            formats: ["iife"],
            name: "__deferredNamespace",
            fileName: () => "deferred.js",
          },
          rollupOptions: { output: { exports: "named" } },
        },
      });
      const chunk = output.output[0];
      const outside = Object.keys(chunk.modules).filter(
        (m) =>
          m !== ENTRY &&
          !m.startsWith("\0") &&
          !m.includes(`/node_modules/${pkg}/`),
      );
      if (outside.length) {
        this.error(
          `the deferred package "${pkg}" imports modules outside it (${outside.join(", ")})`,
        );
      }
      // Inserted as a script of its own, the text is scanned apart from the bundle: ASCII as well.
      const code = ascii
        ? asciiOnly(
            chunk.code,
            (c) => this.parse(c),
            (message) => this.error(message),
          )
        : chunk.code;
      return loaderModule(code);
    },
    transform(code, id) {
      if (
        id.startsWith("\0") ||
        id.includes("/node_modules/") ||
        !/\.[cm]?[jt]sx?$/.test(id.split("?")[0])
      ) {
        return null;
      }
      if (!names.some((pkg) => code.includes(pkg))) return null;
      const rewritten = rewriteImports(
        code,
        this.parse(code),
        packages,
        (message) => this.error(message),
      );
      return rewritten === null ? null : { code: rewritten, map: null };
    },
  };
}
