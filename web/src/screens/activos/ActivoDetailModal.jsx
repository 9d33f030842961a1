import { useEffect, useState } from 'react';
import { invokeCommand } from '../../lib/invokeCommand.js';
import ModalFrame, { claseCampo } from './ModalFrame.jsx';
import { categoriasActivo, fechaHoy, nivelesCriticidad, tiposActivo } from './opciones.js';
import { camposActivoCompletos } from './logica.js';
import Opciones from './Opciones.jsx';

const FK_FALLIDA = 'FOREIGN KEY constraint failed';

function copiaDeTrabajo(activo) {
  return activo ? { ...activo, type_: activo.type_ ?? '' } : null;
}

function Linea({ label, value }) {
  return (
    <p>
      <strong>{label}</strong> {value}
    </p>
  );
}

export default function ActivoDetailModal({ activo, open, onClose, onDelete, onSaveEdit }) {
  const [copia, setCopia] = useState(() => copiaDeTrabajo(activo));
  const [editando, setEditando] = useState(false);

  // A fresh working copy at every opening and every change of the selected record.
  useEffect(() => {
    setCopia(copiaDeTrabajo(activo));
    setEditando(false);
  }, [open, activo]);

  if (!open || !activo || !copia) return null;

  const cambiar = (campo) => (e) => setCopia((c) => ({ ...c, [campo]: e.target.value }));

  async function guardarCambios(e) {
    e.preventDefault();
    const campos = { ...copia, type: copia.type_ };
    if (!camposActivoCompletos(campos)) return;
    const fecha = fechaHoy();
    try {
      await invokeCommand('editar_activo', {
        id: activo.id,
        name: copia.name,
        type: copia.type_,
        category: copia.category,
        owner: copia.owner,
        criticality: copia.criticality,
        status: copia.status,
        lastUpdate: fecha,
      });
    } catch (err) {
      console.error('Error al guardar cambios:', err);
      alert('Error al guardar cambios');
      return;
    }
    onSaveEdit({ ...copia, last_update: fecha });
    setEditando(false);
  }

  async function eliminar() {
    if (!window.confirm('¿Estás seguro de que deseas eliminar este activo?')) return;
    try {
      await invokeCommand('eliminar_activo', { id: activo.id });
    } catch (err) {
      const texto = String(err);
      console.error('Error al eliminar activo:', texto);
      if (texto.includes(FK_FALLIDA)) {
        alert(
          '⚠️ No se puede eliminar este activo porque tiene amenazas asociadas.\n' +
            'Por favor, elimina las amenazas primero.',
        );
      } else {
        alert('Error al eliminar activo: ' + texto);
      }
      return;
    }
    alert('Activo eliminado correctamente.');
    onDelete(activo.id);
  }

  return (
    <ModalFrame title="Detalle del Activo" onClose={onClose}>
      {editando ? (
        <form onSubmit={guardarCambios} className="space-y-3">
          <input
            type="text"
            placeholder="Nombre"
            required
            value={copia.name ?? ''}
            onChange={cambiar('name')}
            className={claseCampo}
          />
          <select required value={copia.type_} onChange={cambiar('type_')} className={claseCampo}>
            <Opciones vacia="Tipo" valores={tiposActivo} />
          </select>
          <select
            required
            value={copia.category ?? ''}
            onChange={cambiar('category')}
            className={claseCampo}
          >
            <Opciones vacia="Categoría" valores={categoriasActivo} />
          </select>
          <input
            type="text"
            placeholder="Propietario"
            required
            value={copia.owner ?? ''}
            onChange={cambiar('owner')}
            className={claseCampo}
          />
          <select
            required
            value={copia.criticality ?? ''}
            onChange={cambiar('criticality')}
            className={claseCampo}
          >
            <Opciones vacia="Criticidad" valores={nivelesCriticidad} />
          </select>
          <input
            type="text"
            disabled
            readOnly
            value={'Última actualización: ' + (copia.last_update ?? '')}
            className={`${claseCampo} text-zinc-400`}
          />
          <div className="flex gap-2">
            <button
              type="submit"
              className="flex-1 rounded bg-blue-500 py-2 font-semibold text-white hover:bg-blue-600"
            >
              Guardar Cambios
            </button>
            <button
              type="button"
              onClick={() => setEditando(false)}
              className="flex-1 rounded bg-zinc-600 py-2 text-white hover:bg-zinc-500"
            >
              Cancelar
            </button>
          </div>
        </form>
      ) : (
        <div className="space-y-2 text-zinc-200">
          <Linea label="Nombre:" value={activo.name} />
          <Linea label="Tipo:" value={activo.type_} />
          <Linea label="Categoría:" value={activo.category} />
          <Linea label="Propietario:" value={activo.owner} />
          <Linea label="Criticidad:" value={activo.criticality} />
          <Linea label="Última Actualización:" value={activo.last_update} />
          <Linea label="Estado:" value={activo.status} />
          <div className="flex gap-2 pt-4">
            <button
              type="button"
              onClick={() => setEditando(true)}
              className="flex-1 rounded bg-blue-500 py-2 font-semibold text-white hover:bg-blue-600"
            >
              Editar
            </button>
            <button
              type="button"
              onClick={eliminar}
              className="flex-1 rounded bg-red-600 py-2 font-semibold text-white hover:bg-red-700"
            >
              Eliminar
            </button>
          </div>
        </div>
      )}
    </ModalFrame>
  );
}
