// Development stand-in for the browser-test host: serves web/dist and answers
// POST /invoke from an in-memory store. Only used when CORVANTIS_WEB_HOST is unset.
import http from 'node:http';
import { readFile } from 'node:fs/promises';
import { join, extname, normalize } from 'node:path';

const tipos = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

const puente = `<script>window.__CORVANTIS__={invoke(command,args,options){return fetch('/invoke',{method:'POST',headers:{'Content-Type':'application/json'},body:JSON.stringify({command,args})}).then(async(r)=>{const v=await r.json();if(r.ok)return v;throw v;});}};</script>`;

function nuevoStore() {
  const s = { users: [], activos: [], threats: [], applied: [], sesion: false };
  const abiertos = new Set(['registrar_usuario', 'login_usuario', 'obtener_controles_por_tipo']);
  const id = (lista) => lista.length + 1;
  const cmds = {
    registrar_usuario: (a) => {
      if (s.users.some((u) => u.email === a.email)) throw 'UNIQUE constraint failed: users.email';
      s.users.push({ id: id(s.users), email: a.email, password: a.password, nombre_empresa: a.nombreEmpresa, nit: a.nit });
      return null;
    },
    login_usuario: (a) => {
      const u = s.users.find((x) => x.email === a.email && x.password === a.password);
      if (!u) return null;
      s.sesion = true;
      return { id: u.id, email: u.email, nombre_empresa: u.nombre_empresa, nit: u.nit };
    },
    crear_activo: (a) => {
      const r = { id: id(s.activos), name: a.name, type_: a.type, category: a.category, owner: a.owner, criticality: a.criticality, status: a.status, last_update: a.lastUpdate, user_id: a.userId };
      s.activos.push(r);
      return r.id;
    },
    get_activos_by_user: (a) => s.activos.filter((x) => x.user_id === a.userId),
    crear_amenaza: (a) => {
      const r = { id: id(s.threats), name: a.name, description: a.description ?? null, type_: a.type, severity: a.severity, frecuencia: a.frecuencia, asset_id: a.assetId };
      s.threats.push(r);
      return r;
    },
    obtener_amenazas_por_activo: (a) => s.threats.filter((t) => t.asset_id === a.assetId),
    aplicar_control: (a) => {
      s.applied.push({ id: id(s.applied), control_id: a.controlId, threat_id: a.threatId, asset_id: a.assetId, status: 'Pendiente' });
      return s.applied.length;
    },
    obtener_controles_por_tipo: () => [],
    obtener_resumen_dashboard: (a) => {
      const mios = s.activos.filter((x) => x.user_id === a.userId).map((x) => x.id);
      const ts = s.threats.filter((t) => mios.includes(t.asset_id));
      const cs = s.applied.filter((c) => mios.includes(c.asset_id));
      const crit = ts.filter((t) => ['crítico', 'critico'].includes(t.severity.replace(/[A-Z]/g, (c) => c.toLowerCase()))).length;
      return {
        total_activos: mios.length, total_amenazas: ts.length, total_riesgos: crit, total_controles: cs.length,
        controles_pendientes: cs.filter((c) => c.status.toLowerCase() === 'pendiente').length,
        riesgos_critico: crit,
        riesgos_alto: ts.filter((t) => t.severity === 'Alto').length,
        riesgos_medio: ts.filter((t) => t.severity === 'Medio').length,
        riesgos_bajo: ts.filter((t) => t.severity === 'Bajo').length,
        activos_sin_controles: mios.filter((m) => !cs.some((c) => c.asset_id === m)).length,
        cumplimiento_general: 0, tiempo_promedio_respuesta: 0.0,
      };
    },
  };
  return (command, args) => {
    const f = cmds[command];
    if (!f) throw `Command ${command} not found`;
    if (!abiertos.has(command) && !s.sesion) throw 'Acceso denegado';
    return f(args ?? {});
  };
}

export function startFakeHost(distDir, port = 0) {
  const ejecutar = nuevoStore();
  const server = http.createServer(async (req, res) => {
    try {
      if (req.method === 'POST' && req.url === '/invoke') {
        let body = '';
        for await (const chunk of req) body += chunk;
        const { command, args } = JSON.parse(body);
        try {
          const v = ejecutar(command, args);
          res.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(v ?? null));
        } catch (e) {
          res.writeHead(400, { 'Content-Type': 'application/json' }).end(JSON.stringify(String(e)));
        }
        return;
      }
      const ruta = req.url === '/' ? '/index.html' : req.url.split('?')[0];
      const archivo = normalize(join(distDir, ruta));
      if (!archivo.startsWith(distDir)) throw new Error('fuera');
      let datos = await readFile(archivo);
      if (ruta === '/index.html') datos = datos.toString().replace('<head>', `<head>${puente}`);
      res.writeHead(200, { 'Content-Type': tipos[extname(archivo)] ?? 'application/octet-stream' }).end(datos);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(port, '127.0.0.1', () => {
      resolve({ port: server.address().port, stop: () => new Promise((r) => server.close(r)) });
    });
  });
}
